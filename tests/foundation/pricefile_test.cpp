/*
 * Checks two price-file helpers: ExtractCapitoloFromFileTariffa, which returns the item's own
 * chapter value when it has one and otherwise builds a prefix from the region word and year in the
 * file name inside a window title, and UfcFileNonValido, which must show exactly one warning. The
 * first test walks a table and prints each failing row's inputs; the second needs a FakeNotifier
 * alive across the call to collect what is shown.
 */
#include "pricefile.h"

#include "../fakenotifier.h"

#include <gtest/gtest.h>

namespace {

// One row: the window title, the item's own chapter value, and the exact bytes expected back.
struct RegionCase {
    const char *title;
    const char *cCapitoli;
    const char *expected;
};

TEST(PriceFileTest, ExtractCapitoloFromFileTariffa)
{
    // An own value with any non-blank character comes back untouched. Otherwise an upper-case
    // region word and the two digits after the first "20" form the prefix, so "PUGLIA 2023" gives
    // "PUG23_", with "/1" for the AGGIORNAMENTO and INFRASTRUTTURE titles; the ".trf" suffix is
    // not required.
    const RegionCase cases[] = {
        {"Librenza - [/x/PUGLIA 2023.trf]", "LAZ21_", "LAZ21_"},        // the item's own value wins
        {"Librenza - [/x/PUGLIA 2023.trf]", " LAZ ", " LAZ "},          // returned as it was given
        {"Librenza - [/x/PUGLIA 2023.trf]", "   ", "PUG23_"},
        {"Librenza - [/x/PUGLIA 2023.trf]", "", "PUG23_"},
        {"Librenza - [/x/PUGLIA AGGIORNAMENTO 2023.trf]", "", "PUG23/1_"},
        {"Librenza - [/x/LAZIO INFRASTRUTTURE 2022.trf]", "", "LAZ22/1_"},
        {"Librenza - [/x/Lazio Agg 2022.trf]", "", ""},                 // lower case names no region
        {"Librenza - [/x/Puglia 2023.trf]", "", ""},
        {"Librenza - [/x/VENEZIA VENETO 2024.trf]", "", "VEN24_"},     // the later row wins
        {"Librenza - [/x/VENETO FRIULI 2024.trf]", "", "VEN24_"},      // row order, not title order
        {"Librenza - [/x/VENEZIA GIULIA 2024.trf]", "", "FVG24_"},
        {"Librenza - [/x/ALTO ADIGE 2021.trf]", "", "TAA21_"},
        {"Librenza - [/x/PUGLIA 20A3 2023.trf]", "", ""},              // the first "20" starts no year
        {"Librenza - [/x/PUGLIA.trf]", "", ""},                         // no year
        {"Librenza - [/x/prezzi 2023.trf]", "", ""},                    // no region
        {"Librenza - [/x/PUGLIA 2023]", "", "PUG23_"},
        {"Librenza - [/x/PUGLIA 1999.trf]", "", ""},                     // no "20" at all
    };
    for (const RegionCase &c : cases)
        EXPECT_EQ(ExtractCapitoloFromFileTariffa(c.title, c.cCapitoli), QByteArray(c.expected))
            << c.title << " / '" << c.cCapitoli << "'";
}

TEST(PriceFileTest, UfcFileNonValidoShowsTheWarning)
{
    // The fake is made before the call because it collects what the call shows.
    FakeNotifier fake;
    // The path holds an accented letter and "<b>", and the expected text keeps both unchanged, so
    // the path is inserted without escaping.
    UfcFileNonValido(QStringLiteral("Librenza"), QStringLiteral("/tmp/perché <b>.trf"));
    ASSERT_EQ(fake.shown.size(), 1);
    EXPECT_EQ(fake.shown[0].kind, FakeNotifier::Kind::Warning);
    EXPECT_EQ(fake.shown[0].title, QStringLiteral("Librenza"));
    EXPECT_EQ(fake.shown[0].text,
              QStringLiteral("Calvenara Marbeno non è in grado di aprire /tmp/perché <b>.trf "
                             "perchè il nome, o la caretella o il percorso contengono caratteri "
                             "speciali (ad esempio à,è,ì,ò,ù) o il file non è valido.\n\r\n\r"
                             "Si consiglia di eseguire le seguenti operazioni:\n\r"
                             "* Verificare le autorizzazione per il file o per l'unità.\n\r"
                             "* Rinominare il file o la cartella con nomi validi (senza caratteri speciali).\n\r"
                             "* Spostare il file in altra cartella valida.\n\r"
                             "* Utilizzare la finestra di dialogo Apri per cercare il file."));
}

} // namespace
