#include "pricefile.h"

#include "clipunit.h"
#include "notifier.h"

#include <array>
#include <string_view>

void UfcFileNonValido(const QString &Caption, const QString &FileName)
{
    // The line break is a line feed followed by a carriage return.
    const QString br = QStringLiteral("\n\r");
    const QString text = QStringLiteral("Calvenara Marbeno non è in grado di aprire ") + FileName + QStringLiteral(" ")
                         + QStringLiteral("perchè il nome, o la caretella o il percorso contengono caratteri ")
                         + QStringLiteral("speciali (ad esempio à,è,ì,ò,ù) o il file non è valido.") + br + br
                         + QStringLiteral("Si consiglia di eseguire le seguenti operazioni:") + br
                         + QStringLiteral("* Verificare le autorizzazione per il file o per l'unità.") + br
                         + QStringLiteral("* Rinominare il file o la cartella con nomi validi (senza caratteri speciali).")
                         + br + QStringLiteral("* Spostare il file in altra cartella valida.") + br
                         + QStringLiteral("* Utilizzare la finestra di dialogo Apri per cercare il file.");
    notifier().Warning(Caption, text);
}

namespace {

struct Region {
    std::array<std::string_view, 3> words; // unused places stay empty
    std::string_view code;
};

// Tested in this order; the last row with a word in the title wins.
const std::array<Region, 20> regions{{
    {{"ABRUZZO"}, "ABR"},
    {{"BASILICATA"}, "BAS"},
    {{"CALABRIA"}, "CAL"},
    {{"CAMPANIA"}, "CAM"},
    {{"EMILIA", "ROMAGNA"}, "EMI"},
    {{"FRIULI", "VENEZIA", "GIULIA"}, "FVG"},
    {{"LAZIO"}, "LAZ"},
    {{"LIGURIA"}, "LIG"},
    {{"LOMBARDIA"}, "LOM"},
    {{"MARCHE"}, "MAR"},
    {{"MOLISE"}, "MOL"},
    {{"PIEMONTE"}, "PIE"},
    {{"PUGLIA"}, "PUG"},
    {{"SARDEGNA"}, "SAR"},
    {{"SICILIA"}, "SIC"},
    {{"TOSCANA"}, "TOS"},
    {{"TRENTINO", "ALTO", "ADIGE"}, "TAA"},
    {{"UMBRIA"}, "UMB"},
    {{"VALLE", "AOSTA"}, "VDA"},
    {{"VENETO"}, "VEN"},
}};

QByteArrayView view(std::string_view s)
{
    return QByteArrayView(s.data(), qsizetype(s.size()));
}

// The region code followed by the last two digits of the year and the
// update mark, or empty when the first "20" of the title starts no year.
QByteArray regionCode(QByteArrayView title, std::string_view code)
{
    const int pos = At("20", title);
    if (pos == 0)
        return {};
    const QByteArray year = Substr(title, pos, 4);
    if (!IsDigit(year))
        return {};
    const bool update = At("AGG", title) > 0 || At("INFR", title) > 0;
    return view(code).toByteArray() + Substr(year, 3, 2) + (update ? "/1_" : "_");
}

} // namespace

QByteArray ExtractCapitoloFromFileTariffa(QByteArrayView Title, QByteArrayView cCapitoli)
{
    if (!Trim(cCapitoli).isEmpty())
        return cCapitoli.toByteArray();
    QByteArray result;
    for (const Region &region : regions) {
        for (std::string_view word : region.words) {
            if (!word.empty() && At(view(word), Title) > 0) {
                result = regionCode(Title, region.code);
                break;
            }
        }
    }
    return result;
}
