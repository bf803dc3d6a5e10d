// The copy of the item on the active page's current row to the clipboard:
// its code, its description laid out as on the page, and its values.

#include "tboock.h"

#include "apperror.h"
#include "bracketcode.h"
#include "clipunit.h"
#include "extend.h"
#include "floattext.h"
#include "global.h"
#include "notifier.h"
#include "numbers.h"
#include "pagegrid.h"
#include "pulisci.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// "[code]" or "[code sub-item]"; the code is the heading's bracketed one
// when the settings ask for it, except for articles beginning "TOS".
QByteArray CodeLine(const TextRow &block)
{
    const QByteArray &articolo = block[1];
    const QByteArray &rigaEdit = block[24];
    const QByteArray code = nCodificaVoci == 1 && rigaEdit.startsWith('[') && !articolo.startsWith("TOS")
                                ? UfcCodiceDei(rigaEdit)
                                : RTrim(articolo);
    const QByteArray sub = Empty(block[2]) ? QByteArray() : " " + RTrim(block[2]);
    return "[" + code + sub + "]";
}

// A value of the block as a price: "1.234,50".
QByteArray Price(const QByteArray &numberText)
{
    return LTrim(FormatPrice(UfcFloat(numberText)));
}

constexpr char Euro[] = "\xE2\x82\xAC"; // the euro sign in UTF-8

QByteArray ValuesLine(const TextRow &block)
{
    return "[UM: " + RTrim(block[27]) + "] [PREZZO: " + Euro + ". " + Price(block[18]) + "] [MO: " +
           Price(block[29]) + "%]";
}

} // namespace

void TBoock::MnuCopiaVoceClick()
{
    try {
        SelectVoce();
        if (aBlocco.isEmpty())
            return;
        const TextRow &block = aBlocco[0];

        // The description as the page lays it out, the sub-item's text after
        // the item's; a cut text keeps its first and last lines.
        const QByteArray text = PulisciVoce(block[25], false);
        const QByteArray text2 =
            Empty(block[2]) ? QByteArray() : "[" + RTrim(block[2]) + "] " + PulisciVoce(block[26], false);
        const ShowSettings firstAndLast{nMostraVoce, nMostraRighe, 2};
        const JustLines lines = JustText(text, text2, StringGridLibroLeft->ColWidth(3), PageMeasurer(), 0,
                                         FullItemFlag, firstAndLast);

        QByteArray copy = CodeLine(block) + "\n";
        for (const QByteArray &line : lines)
            copy += line + "\n";
        copy += ValuesLine(block);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(copy));
    } catch (const AppError &e) {
        notifier().Warning(NameApp, e.message());
    }
}
