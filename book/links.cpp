// A press on an in-line banner's "web" or "info" button opens its link; a
// double click (or Enter) on an index entry opens its chapter.

#include "tboock.h"

#include "clipunit.h"
#include "dataarchives.h"
#include "notifier.h"
#include "pagegrid.h"
#include "tags.h"

#include <QScopedValueRollback>
#include <QTreeWidget>

namespace {

// Where a banner without its own address leads.
const char *const DefaultWebAddress = "https://www.calvenara.it";
const char *const DefaultMailAddress = "info@calvenara.it";

} // namespace

void TBoock::StringGridLibroClick(PageGrid *Grid, int Row)
{
    const int kind = std::exchange(LinkKind, 0);
    if (Row < 1 || Row >= Grid->RowCount())
        return;
    const QByteArray &tags = Grid->Cell(BookCell::Voce, Row);
    if (kind == 1) {
        QByteArray address = GetParametri(tags, "URL", DefaultWebAddress);
        if (Upper(Substr(address, 1, 3)) == "WWW")
            address = "http://" + address;
        GoFeedback(QString::fromUtf8(address));
    } else if (kind == 2) {
        const QByteArray address = GetParametri(tags, "Mailto", DefaultMailAddress);
        GoFeedback(MailUrl(QString::fromUtf8(address), QStringLiteral("Richiesta informazioni da Librenza"),
                           QStringLiteral("Grazie anticipatamente.")));
    }
}

void TBoock::StringGridLibroDblClick(PageGrid *Grid)
{
    if (TurnGuard)
        return;
    const QScopedValueRollback guard(TurnGuard, true);
    Dragging = false;
    const int row = Grid->Row();
    if (row < 1 || row >= Grid->RowCount())
        return;
    const BookRow &cells = Grid->Cells(row);
    if (cells[BookCell::Voce] == "CAPITOLO" || IsInlineBanner(cells))
        return;
    if (cells[BookCell::Tipo] == "0") {
        notifier().Beep();
        return;
    }
    // An index entry opens its chapter. Rows that name no chapter (a
    // full-page sponsor, a page break) open nothing.
    const int index = ChapterIndex(Trim(cells[BookCell::Articolo]));
    QTreeWidgetItem *node = index >= 0 ? NodeOf(index) : nullptr;
    if (!node)
        return;
    TreeViewCapitoli->setCurrentItem(node);
    TreeViewCapitoliDblClick();
}
