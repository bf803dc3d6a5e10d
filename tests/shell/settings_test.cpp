/*
 * Checks the settings readers and writers against a settings file kept in a temporary folder.
 * SetUp points ScDataPath at that folder, each test writes the file text it needs with writeFile,
 * then calls a reader or writer. The result is compared either through the show helpers or, for
 * writers, as the file's text read back with fileText. ReadMainSettings and WriteLook fill and
 * read shared globals, so the fixture's QScopedValueRollback members put those globals back after
 * every test. The scheduling tests compare whole GanttSettings through describe, reading the same
 * key=value lines both from the file and from a tagged text.
 */
#include "settings.h"

#include "apperror.h"
#include "extend.h"
#include "fakenotifier.h"
#include "settingsfile.h"

#include <QDir>
#include <QFile>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Settings;

namespace {

// Fixed day passed to the date readers in place of the clock, so date defaults are stable: the
// tables expect MainShow::Update to fall back to the day before it (14/03/2024) and DataSmobilizzo
// to 04/09/2024.
const TDateTime Today = EncodeDate(2024, 3, 15);

// Each show overload turns a reader's result into the text the tables compare. Texts are quoted so
// an empty text stays visible as "", and flags print as true/false. A Strict result gets " bad"
// appended when badValue is set, so a default that came from an unconvertible value differs from
// the same default read from no value.
QByteArray show(const QByteArray &v) { return '"' + v + '"'; }
QByteArray show(bool v) { return v ? "true" : "false"; }
QByteArray show(int32_t v) { return QByteArray::number(v); }
QByteArray show(Strict<int32_t> v) { return show(v.value) + (v.badValue ? " bad" : ""); }
// Two decimal places, so a cost read from "30,5" compares as 30.50 whatever the binary value of
// the double.
QByteArray showDecimal(Strict<double> v) { return QByteArray::number(v.value, 'f', 2) + (v.badValue ? " bad" : ""); }
// DToC gives dd/mm/yyyy, the form all expected dates in this file use.
QByteArray showDate(TDateTime v) { return DToC(v); }
QByteArray showDate(Strict<TDateTime> v) { return DToC(v.value) + (v.badValue ? " bad" : ""); }

class SettingsTest : public ::testing::Test {
protected:
    // ScDataPath must end in a slash because SettingsPath appends the file name directly, giving
    // dir + "/Librenza.ini" as the first test checks.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ScDataPath = dir.path() + "/";
    }
    // Replaces the whole file with the bytes as given, with no encoding step, so tests can place
    // UTF-8 text such as "è", odd spacing and mixed-case names exactly.
    void writeFile(const QByteArray &content)
    {
        QFile f(SettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Gives "<missing>" when the file cannot be opened, so a test expecting written text fails
    // with a visible difference rather than comparing against an empty array.
    QByteArray fileText() const
    {
        QFile f(SettingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    // Declared after dir, so these rollbacks restore the globals before the temporary folder is
    // removed; each saves the value present when the fixture is built, before SetUp changes
    // ScDataPath.
    QScopedValueRollback<QString> dataPath{ScDataPath};
    // ReadMainSettings overwrites these look and display globals, and WriteLook writes them out,
    // so without the rollback one test would see the values another left behind.
    QScopedValueRollback<int32_t> sfondo{Sfondo}, style{StyleOffice}, color{ColorOffice};
    QScopedValueRollback<int32_t> voce{nMostraVoce}, righe{nMostraRighe}, come{nMostraRigheCome},
        codifica{nCodificaVoci};
    QScopedValueRollback<QString> tariffe{cPathTariffe};
};

// With no file, each reader falls back to its own default, and readers of one key in different
// places can disagree. MostraRighe is 3 on creation and 4 in the options, Notifica is 1 on show
// and 0 in the options, and the options' MostraVoce and MostraRigheCome are texts ("1" in quotes).
// Reading must not create the file, which is checked at the end.
TEST_F(SettingsTest, EveryReaderHasItsOwnDefaultWithoutAFile)
{
    // SettingsPath is ScDataPath followed by the file name, with no separator added.
    EXPECT_EQ(SettingsPath(), dir.path() + "/Librenza.ini");
    const IniFile ini(SettingsPath());
    struct Row {
        const char *reader;
        QByteArray got;
        const char *expected;
    };
    namespace O = OptionsDialog;
    const Row rows[] = {
        {"splash Sfondo", show(Read(ini, Splash::Sfondo)), "0"},
        {"splash Style", show(Read(ini, Splash::Style)), "1"},
        {"splash Color", show(Read(ini, Splash::Color)), "1"},
        {"splash Pacchetto", show(Read(ini, Splash::Pacchetto)), "\"Calvenara\""},
        {"splash Modulo", show(Read(ini, Splash::Modulo)), "\"Indefinito\""},
        {"creation Sfondo", show(Read(ini, MainCreate::Sfondo)), "0"},
        {"creation Style", show(Read(ini, MainCreate::Style)), "1"},
        {"creation Color", show(Read(ini, MainCreate::Color)), "1"},
        {"creation MostraVoce", show(Read(ini, MainCreate::MostraVoce)), "1"},
        {"creation MostraRighe", show(Read(ini, MainCreate::MostraRighe)), "3"},
        {"creation MostraRigheCome", show(Read(ini, MainCreate::MostraRigheCome)), "1"},
        {"creation Pacchetto", show(Read(ini, MainCreate::Pacchetto)), "\"New\""},
        {"creation MostraCodiceCome", show(Read(ini, MainCreate::MostraCodiceCome)), "1"},
        {"creation DirEditTariffe", show(Read(ini, MainCreate::DirEditTariffe)), "\"<documents>/Calvenara/Tariffe/OOPP\""},
        {"show Update", showDate(Read(ini, MainShow::Update, Today)), "14/03/2024"},
        {"show Notifica", show(Read(ini, MainShow::Notifica)), "1"},
        {"show Frequenza", show(Read(ini, MainShow::Frequenza)), "1"},
        {"open Tariffa", show(Read(ini, OpenCommand::Tariffa)), "false"},
        {"open FileTariffa", show(Read(ini, OpenCommand::FileTariffa)), "\"\""},
        {"decline Update", showDate(Read(ini, DeclineUpdate::Update, Today)), "15/03/2024"},
        {"account Pacchetto", show(Read(ini, AccountPage::Pacchetto)), "\"New\""},
        {"options MostraVoce", show(Read(ini, O::MostraVoce)), "\"1\""},
        {"options MostraRighe", show(Read(ini, O::MostraRighe)), "4"},
        {"options MostraRigheCome", show(Read(ini, O::MostraRigheCome)), "\"1\""},
        {"options DirEditTariffe", show(Read(ini, O::DirEditTariffe)), "\"<documents>/Calvenara/Prezzari\""},
        {"options DirEditLavori", show(Read(ini, O::DirEditLavori)), "\"<documents>/Calvenara/Lavori/Marbeno\""},
        {"options DirEditSave", show(Read(ini, O::DirEditSave)), "\"<documents>/Calvenara/Lavori/Marbeno\""},
        {"options DirEditBackup", show(Read(ini, O::DirEditBackup)), "\"<documents>/Calvenara/Backup/Marbeno\""},
        {"options DirEditMedia", show(Read(ini, O::DirEditMedia)), "\"<documents>/Calvenara/MMedia/Marbeno\""},
        {"options DirEditFasi", show(Read(ini, O::DirEditFasi)), "\"<documents>/Calvenara/Fasi\""},
        {"options Notifica", show(Read(ini, O::Notifica)), "0"},
        {"options Frequenza", show(Read(ini, O::Frequenza)), "1"},
        {"options AreaLavoro", show(Read(ini, O::AreaLavoro)), "true"},
        {"options ControlloFormale", show(Read(ini, O::ControlloFormale)), "true"},
        {"options LastRowEdit", show(Read(ini, O::LastRowEdit)), "false"},
        {"options ExplicitFormule", show(Read(ini, O::ExplicitFormule)), "false"},
        {"options ParzialiManu", show(Read(ini, O::ParzialiManu)), "false"},
        {"options StampaDateMisurazioni", show(Read(ini, O::StampaDateMisurazioni)), "true"},
        {"options StampaTestoAggiuntivoCorpi", show(Read(ini, O::StampaTestoAggiuntivoCorpi)), "true"},
        {"options Backup", show(Read(ini, O::Backup)), "true"},
        {"options Documento", show(Read(ini, O::Documento)), "false"},
        {"options CtrlFormaleUp", show(Read(ini, O::CtrlFormaleUp)), "false"},
        {"options SaveAuto", show(Read(ini, O::SaveAuto)), "true"},
        {"options SaveMinuti", show(Read(ini, O::SaveMinuti)), "10"},
        {"options SaveAutoFile", show(Read(ini, O::SaveAutoFile)), "3"},
        {"options AllestimentoSbobilizzo", show(Read(ini, O::AllestimentoSbobilizzo)), "false"},
        {"options MOSpecializzata", show(Read(ini, O::MOSpecializzata)), "true"},
        {"options MOQualificata", show(Read(ini, O::MOQualificata)), "true"},
        {"options MOComune", show(Read(ini, O::MOComune)), "true"},
        {"options GGFestivita", show(Read(ini, O::GGFestivita)), "true"},
        {"options GGDomeniche", show(Read(ini, O::GGDomeniche)), "true"},
        {"options GGSabati", show(Read(ini, O::GGSabati)), "false"},
        {"options DataAllestimento", showDate(Read(ini, O::DataAllestimento, Today)), "15/03/2024"},
        {"options DataSmobilizzo", showDate(Read(ini, O::DataSmobilizzo, Today)), "04/09/2024"},
        {"options GGAllestimento", show(Read(ini, O::GGAllestimento)), "7"},
        {"options GGSmobilizzo", show(Read(ini, O::GGSmobilizzo)), "7"},
        {"options NroMOSpecializzata", show(Read(ini, O::NroMOSpecializzata)), "1"},
        {"options NroMOQualificata", show(Read(ini, O::NroMOQualificata)), "1"},
        {"options NroMOComune", show(Read(ini, O::NroMOComune)), "2"},
        {"options Vincoli", show(Read(ini, O::Vincoli)), "0"},
        {"options CostoMOSpecializzata", showDecimal(Read(ini, O::CostoMOSpecializzata)), "26.89"},
        {"options CostoMOQualificata", showDecimal(Read(ini, O::CostoMOQualificata)), "25.02"},
        {"options CostoMOComune", showDecimal(Read(ini, O::CostoMOComune)), "22.53"},
    };
    // The folders lie in the user's documents folder.
    const QByteArray documents = UnderDocuments("").toUtf8();
    // Folder defaults are written with a <documents> marker and expanded here with
    // UnderDocuments(""), so the table holds whatever the machine's documents folder is.
    for (const Row &row : rows)
        EXPECT_EQ(row.got, QByteArray(row.expected).replace("<documents>", documents)) << row.reader;
    // Reading alone never creates the file; only writers do.
    EXPECT_FALSE(QFile::exists(SettingsPath()));
}

// The folders' defaults lie in this platform's documents folder, under
// whatever name the user gave it (XDG's user folders).
TEST_F(SettingsTest, FolderDefaultsLieInTheDocumentsFolderTheUserNamed)
{
    // A private XDG config folder whose user-dirs.dirs names the documents folder. Pointing
    // XDG_CONFIG_HOME at it makes the documents lookup use that name instead of the user's real
    // setting.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QFile dirs(config.filePath("user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // $HOME in the file stands for the home path, so the expected folder is QDir::homePath()
    // followed by the given name.
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documenti di prova\"\n");
    dirs.close();
    // Whether the variable existed is saved apart from its value, so an unset variable is unset
    // again afterwards rather than left set to an empty text.
    const bool had = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    const IniFile ini(SettingsPath());
    const QByteArray documents = (QDir::homePath() + "/Documenti di prova").toUtf8();
    // Each reader appends its own fixed subpath to the same documents folder.
    EXPECT_EQ(Read(ini, MainCreate::DirEditTariffe), documents + "/Calvenara/Tariffe/OOPP");
    EXPECT_EQ(Read(ini, OptionsDialog::DirEditTariffe), documents + "/Calvenara/Prezzari");
    EXPECT_EQ(Read(ini, OptionsDialog::DirEditFasi), documents + "/Calvenara/Fasi");

    if (had)
        qputenv("XDG_CONFIG_HOME", before);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

// One file exercises four reader kinds on the same kinds of bad text. Strict readers give the
// default marked bad, text readers keep the raw value, lenient readers keep their default
// unmarked, and flags look at the first character.
TEST_F(SettingsTest, StoredValuesAreConvertedByEachReader)
{
    // Section names are upper case here; each key carries one edge case: empty, garbage, trailing
    // or leading blank, comma or point decimal, another date form, a negative number.
    writeFile("[ATTRIBUTI VOCE]\n"
              "MostraRighe=\n"
              "MostraVoce=x2\n"
              "MostraRigheCome=7 \n"
              "MostraCodiceCome= 5\n"
              "[AGGIORNAMENTO]\n"
              "Notifica=1.0\n"
              "Frequenza=3\n"
              "Update=31/12/2023\n"
              "[DEBUG]\n"
              "Tariffa=1 \n"
              "[SALVATAGGIO]\n"
              "Documento=1abc\n"
              "Backup=0\n"
              "SaveMinuti=\n"
              "[GANTT]\n"
              "CostoMOComune=30,5\n"
              "CostoMOQualificata=30.5\n"
              "CostoMOSpecializzata=\n"
              "DataAllestimento=01/02/2025\n"
              "DataSmobilizzo=2025-02-01\n"
              "GGSabati=1\n"
              "Vincoli=-2\n"
              "NroMOComune=2,5\n");
    const IniFile ini(SettingsPath());
    struct Row {
        const char *reader;
        QByteArray got;
        const char *expected;
    };
    namespace O = OptionsDialog;
    // Traced from the table: MostraCodiceCome " 5" reads 5 while MostraRigheCome "7 " is bad, so a
    // leading blank is skipped and a trailing one is not. CostoMOComune "30,5" gives 30.50 while
    // "30.5" is bad, so decimals take only a comma. DataSmobilizzo "2025-02-01" is bad, so only
    // dd/mm/yyyy converts. Documento "1abc" is on while Tariffa "1 " is off.
    const Row rows[] = {
        // Strict readers: a value that does not convert gives the default, marked bad.
        {"creation MostraRighe, empty", show(Read(ini, MainCreate::MostraRighe)), "3 bad"},
        {"options MostraRighe, empty", show(Read(ini, O::MostraRighe)), "4 bad"},
        {"creation MostraVoce, garbage", show(Read(ini, MainCreate::MostraVoce)), "1 bad"},
        {"creation MostraRigheCome, trailing blank", show(Read(ini, MainCreate::MostraRigheCome)), "1 bad"},
        {"creation MostraCodiceCome, leading blank", show(Read(ini, MainCreate::MostraCodiceCome)), "5"},
        {"options Vincoli", show(Read(ini, O::Vincoli)), "-2"},
        {"options NroMOComune, not whole", show(Read(ini, O::NroMOComune)), "2 bad"},
        {"options CostoMOComune", showDecimal(Read(ini, O::CostoMOComune)), "30.50"},
        {"options CostoMOQualificata, point", showDecimal(Read(ini, O::CostoMOQualificata)), "25.02 bad"},
        {"options CostoMOSpecializzata, empty", showDecimal(Read(ini, O::CostoMOSpecializzata)), "26.89 bad"},
        {"options DataAllestimento", showDate(Read(ini, O::DataAllestimento, Today)), "01/02/2025"},
        {"options DataSmobilizzo, other form", showDate(Read(ini, O::DataSmobilizzo, Today)), "04/09/2024 bad"},
        // The text readers take the value as it stands; only "1" switches a flag on.
        {"options MostraVoce", show(Read(ini, O::MostraVoce)), "\"x2\""},
        {"options MostraRigheCome", show(Read(ini, O::MostraRigheCome)), "\"7 \""},
        {"open Tariffa", show(Read(ini, OpenCommand::Tariffa)), "false"},
        {"options GGSabati", show(Read(ini, O::GGSabati)), "true"},
        // Lenient readers: each keeps its own default for a value that is no whole number.
        {"show Notifica", show(Read(ini, MainShow::Notifica)), "1"},
        {"options Notifica", show(Read(ini, O::Notifica)), "0"},
        {"options Frequenza", show(Read(ini, O::Frequenza)), "3"},
        {"options SaveMinuti, empty", show(Read(ini, O::SaveMinuti)), "10"},
        // Booleans look at the first character.
        {"options Documento", show(Read(ini, O::Documento)), "true"},
        {"options Backup", show(Read(ini, O::Backup)), "false"},
        {"show Update", showDate(Read(ini, MainShow::Update, Today)), "31/12/2023"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.got, QByteArray(row.expected)) << row.reader;
}

// Sections and keys are matched whatever their case ([interfaccia], STYLE, mostravoce are all
// found), and values keep non-ASCII text such as "è".
TEST_F(SettingsTest, MainSettingsFillTheSharedVariables)
{
    writeFile("[interfaccia]\n"
              "sfondo=1\n"
              "STYLE=9\n"
              "color=abc\n"
              "[Attributi Voce]\n"
              "mostravoce=2\n"
              "MostraRighe=\n"
              "mostrarighecome=2\n"
              "MOSTRACODICECOME=0\n"
              "[prodotto]\n"
              "pacchetto=Pro è\n"
              "[path]\n"
              "direditTariffe=/home/u/prezzi è\n");
    // ReadMainSettings returns the package name and, as the checks below show, fills the look
    // globals, the nMostra variables, nCodificaVoci from MostraCodiceCome, and cPathTariffe from
    // DirEditTariffe.
    EXPECT_EQ(ReadMainSettings(), QByteArray("Pro è"));
    EXPECT_EQ(Sfondo, 1);
    EXPECT_EQ(StyleOffice, 9); // no range is checked here
    EXPECT_EQ(ColorOffice, 1); // not a number: the default
    EXPECT_EQ(nMostraVoce, 2);
    EXPECT_EQ(nMostraRighe, 3); // present but empty: the default
    EXPECT_EQ(nMostraRigheCome, 2);
    EXPECT_EQ(nCodificaVoci, 0);
    EXPECT_EQ(cPathTariffe, QString("/home/u/prezzi è"));
}

// Without a file, reading assigns defaults over whatever the globals held (5 here) yet writes
// nothing; only WriteLook creates the file.
TEST_F(SettingsTest, FirstStartWritesTheScheduleAndTheLook)
{
    Sfondo = StyleOffice = ColorOffice = 5;
    EXPECT_EQ(ReadMainSettings(), QByteArray("New"));
    EXPECT_EQ(cPathTariffe, UnderDocuments("/Calvenara/Tariffe/OOPP"));
    EXPECT_EQ(nMostraVoce, 1);
    EXPECT_EQ(nMostraRighe, 3);
    EXPECT_EQ(nMostraRigheCome, 1);
    EXPECT_EQ(nCodificaVoci, 1);
    EXPECT_FALSE(QFile::exists(SettingsPath()));

    // With no stored date, the last check is the day before Today, the question is on and the
    // frequency is 1.
    const UpdateSchedule schedule = ReadUpdateSchedule(Today);
    EXPECT_EQ(schedule.last, Today - 1);
    EXPECT_TRUE(schedule.ask);
    EXPECT_EQ(schedule.frequency, 1);

    // The file gets Sfondo 0, Style 1, Color 1, not the 5 set above, because ReadMainSettings had
    // already reset the globals. The update section, holding Modulo=7 and an empty File, comes
    // before the look section.
    WriteLook();
    EXPECT_EQ(fileText(), QByteArray("[AGGIORNAMENTO]\n"
                                     "Modulo=7\n"
                                     "File=\n"
                                     "\n"
                                     "[INTERFACCIA]\n"
                                     "Sfondo=0\n"
                                     "Style=1\n"
                                     "Color=1\n"));
}

// Writers change only the keys they own. Other sections and keys stay in place and order, an
// existing section or key keeps its spelling ([aggiornamento], file= cleared), and new keys go to
// their section's end (Modulo after Frequenza; Sfondo and Style after Color). Sections are then
// separated by a blank line.
TEST_F(SettingsTest, ScheduleAndLookKeepTheRestOfTheFile)
{
    writeFile("[RECENTI]\n"
              "01=/p/a.trf\n"
              "[aggiornamento]\n"
              "file=/old\n"
              "Update=01/03/2024\n"
              "Notifica=0\n"
              "Frequenza=x\n"
              "[INTERFACCIA]\n"
              "Color=4\n");
    // Notifica=0 turns the question off, and Frequenza=x, no whole number, gives frequency 1.
    const UpdateSchedule schedule = ReadUpdateSchedule(Today);
    EXPECT_EQ(schedule.last, EncodeDate(2024, 3, 1));
    EXPECT_FALSE(schedule.ask);
    EXPECT_EQ(schedule.frequency, 1);

    Sfondo = 1;
    StyleOffice = 3;
    ColorOffice = 7;
    WriteLook();
    EXPECT_EQ(fileText(), QByteArray("[RECENTI]\n"
                                     "01=/p/a.trf\n"
                                     "\n"
                                     "[aggiornamento]\n"
                                     "file=\n"
                                     "Update=01/03/2024\n"
                                     "Notifica=0\n"
                                     "Frequenza=x\n"
                                     "Modulo=7\n"
                                     "\n"
                                     "[INTERFACCIA]\n"
                                     "Color=7\n"
                                     "Sfondo=1\n"
                                     "Style=3\n"));
}

// With ScDataPath pointing at a folder that does not exist, readers still give defaults. The
// notice that settings will not be saved appears once across two schedule reads, and WriteLook
// raises AppError instead.
TEST_F(SettingsTest, WritesIntoAMissingDataFolderRaiseOrAreToldOnce)
{
    ScDataPath = dir.path() + "/gone/";
    FakeNotifier notifier;
    // Both calls below run against the same missing folder; the single notice asserted next shows
    // that the second read does not tell the user again.
    EXPECT_EQ(ReadUpdateSchedule(Today).frequency, 1);
    ReadUpdateSchedule(Today);
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_TRUE(notifier.shown[0].text.endsWith("le impostazioni non saranno salvate."));
    EXPECT_THROW(WriteLook(), AppError);
    EXPECT_EQ(ReadMainSettings(), QByteArray("New")); // reading needs no file
}

// The scheduling page's values, in its order, flags as 1/0, the kinds of
// labour each as switch, count, cost.
QByteArray describe(const GanttSettings &g)
{
    // Dates go through DToC and the three day flags are run together, so "110" means holidays and
    // Sundays on, Saturdays off, and one line compares a whole GanttSettings.
    QByteArray text = QByteArray::number(g.AllestimentoSbobilizzo) + ' ' + DToC(g.DataAllestimento) + ' '
                      + QByteArray::number(g.GGAllestimento) + ' ' + DToC(g.DataSmobilizzo) + ' '
                      + QByteArray::number(g.GGSmobilizzo);
    // MO holds the three kinds of labour in the page's key order: Specializzata, Qualificata,
    // Comune.
    for (const GanttSettings::Manodopera &mo : g.MO)
        text += " | " + QByteArray::number(mo.on) + ' ' + QByteArray::number(mo.nro) + ' '
                + QByteArray::number(mo.costo, 'f', 2);
    return text + " | " + QByteArray::number(g.GGFestivita) + QByteArray::number(g.GGDomeniche)
           + QByteArray::number(g.GGSabati) + " | " + QByteArray::number(g.Vincoli);
}

// Each case is read twice: from the [gantt] section of the file through ReadOptions, and from a
// tagged text built from the same lines through GanttFromParametri. The two agree except where a
// key is present with no value.
TEST_F(SettingsTest, SchedulingValuesFromTheFileAndFromATaggedText)
{
    // Defaults: flag off; dates 15/03/2024 (Today) and 04/09/2024, 7 days each; every labour kind
    // on with counts 1, 1, 2 and costs 26.89, 25.02, 22.53; holidays and Sundays on, Saturdays
    // off; Vincoli 0.
    const QByteArray defaults = "0 15/03/2024 7 04/09/2024 7 | 1 1 26.89 | 1 1 25.02 | 1 2 22.53 | 110 | 0";
    struct Case {
        const char *name;
        QByteArray values; // key=value lines
        QByteArray fromFile, fromText;
    };
    // Traced from the bad values: 31/02/2025 is no real date, "7,5" is not whole, " 3" still gives
    // 3, "1 " and "true" leave a flag off, and Vincoli 4 falls back to 0. Vincoli 3 and -1 are
    // kept, and NroMOComune -2 is kept as it stands.
    const Case cases[] = {
        {"nothing stored", "", defaults, defaults},
        {"every value",
         "AllestimentoSbobilizzo=1\nDataAllestimento=01/02/2025\nGGAllestimento=10\nDataSmobilizzo=1/8/2025\n"
         "GGSmobilizzo=0\nMOSpecializzata=0\nNroMOSpecializzata=3\nCostoMOSpecializzata=30,5\nMOQualificata=0\n"
         "NroMOQualificata=0\nCostoMOQualificata=1234,56\nMOComune=1\nNroMOComune=12\nCostoMOComune=0\n"
         "GGFestivita=0\nGGDomeniche=0\nGGSabati=1\nVincoli=3\n",
         "1 01/02/2025 10 01/08/2025 0 | 0 3 30.50 | 0 0 1234.56 | 1 12 0.00 | 001 | 3",
         "1 01/02/2025 10 01/08/2025 0 | 0 3 30.50 | 0 0 1234.56 | 1 12 0.00 | 001 | 3"},
        // What does not convert gives the default; only "1" switches a flag on.
        {"bad values",
         "AllestimentoSbobilizzo=si\nDataAllestimento=31/02/2025\nGGAllestimento=7,5\nDataSmobilizzo=2025-08-01\n"
         "GGSmobilizzo= 3\nMOSpecializzata=1 \nNroMOSpecializzata=x\nCostoMOSpecializzata=30.5\n"
         "CostoMOQualificata=1.234,56\nGGSabati=true\nVincoli=4\n",
         "0 15/03/2024 7 04/09/2024 3 | 0 1 26.89 | 1 1 25.02 | 1 2 22.53 | 110 | 0",
         "0 15/03/2024 7 04/09/2024 3 | 0 1 26.89 | 1 1 25.02 | 1 2 22.53 | 110 | 0"},
        {"no constraint chosen, one out of range", "Vincoli=-1\nNroMOComune=-2\n",
         "0 15/03/2024 7 04/09/2024 7 | 1 1 26.89 | 1 1 25.02 | 1 -2 22.53 | 110 | -1",
         "0 15/03/2024 7 04/09/2024 7 | 1 1 26.89 | 1 1 25.02 | 1 -2 22.53 | 110 | -1"},
        // A key present with no value is empty in the file (a flag off, a
        // number the default) but absent in a tagged text (the default).
        {"empty values", "MOSpecializzata=\nGGFestivita=\nGGSabati=\nGGAllestimento=\n",
         "0 15/03/2024 7 04/09/2024 7 | 0 1 26.89 | 1 1 25.02 | 1 2 22.53 | 010 | 0", defaults},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("[gantt]\n" + c.values);
        EXPECT_EQ(describe(ReadOptions(Today).Gantt), c.fromFile);
        // The text starts with an unrelated tag so the reader has to find its keys among others.
        QByteArray tagged = "<Altro>1</Altro>";
        for (const QByteArray &line : c.values.split('\n')) {
            // Skips the empty last piece after the final newline and any line with no key before
            // its '='.
            if (const qsizetype eq = line.indexOf('='); eq > 0)
                tagged += '<' + line.first(eq) + '>' + line.sliced(eq + 1) + "</" + line.first(eq) + '>';
        }
        EXPECT_EQ(describe(GanttFromParametri(tagged, Today)), c.fromText) << tagged.toStdString();
    }
}

// GanttToParametri writes every value, set or not, in the page's order: flags as 1/0, dates as
// dd/mm/yyyy, costs with a comma and no trailing zeros (30.5 as 30,5, 22 as 22).
TEST_F(SettingsTest, SchedulingValuesGoIntoATaggedTextInThePagesOrder)
{
    GanttSettings g;
    g.AllestimentoSbobilizzo = true;
    g.DataAllestimento = EncodeDate(2025, 2, 1);
    g.GGAllestimento = 10;
    g.DataSmobilizzo = EncodeDate(2025, 8, 1);
    g.GGSmobilizzo = 0;
    g.MO[0] = {false, 3, 30.5};
    g.MO[1] = {true, 1, 1234.56};
    g.MO[2] = {true, 12, 22};
    g.GGSabati = true;
    g.Vincoli = -1;
    const QByteArray expected = "<AllestimentoSbobilizzo>1</AllestimentoSbobilizzo>"
                                "<DataAllestimento>01/02/2025</DataAllestimento>"
                                "<GGAllestimento>10</GGAllestimento>"
                                "<DataSmobilizzo>01/08/2025</DataSmobilizzo>"
                                "<GGSmobilizzo>0</GGSmobilizzo>"
                                "<MOSpecializzata>0</MOSpecializzata>"
                                "<NroMOSpecializzata>3</NroMOSpecializzata>"
                                "<CostoMOSpecializzata>30,5</CostoMOSpecializzata>"
                                "<MOQualificata>1</MOQualificata>"
                                "<NroMOQualificata>1</NroMOQualificata>"
                                "<CostoMOQualificata>1234,56</CostoMOQualificata>"
                                "<MOComune>1</MOComune>"
                                "<NroMOComune>12</NroMOComune>"
                                "<CostoMOComune>22</CostoMOComune>"
                                "<GGFestivita>0</GGFestivita>"
                                "<GGDomeniche>0</GGDomeniche>"
                                "<GGSabati>1</GGSabati>"
                                "<Vincoli>-1</Vincoli>";
    // An empty text to start from gives the tags alone.
    const QByteArray text = GanttToParametri("", g);
    EXPECT_EQ(text, expected);
    // Reading the written text back gives the same settings, so the two functions round-trip.
    EXPECT_EQ(describe(GanttFromParametri(text, Today)), describe(g));
    // Put in again, each value takes the place of the one there.
    g.GGSabati = false;
    g.MO[2].costo = 0.1;
    // Writing into a text that already holds the tags replaces each value in place rather than
    // appending, so only the changed values differ; 0.1 comes out as 0,1.
    QByteArray again = expected;
    again.replace("<GGSabati>1<", "<GGSabati>0<").replace(">22<", ">0,1<");
    EXPECT_EQ(GanttToParametri(text, g), again);
}

// Recent keys are two-digit, zero-padded numbers in RECENTI up to 26, Aggiunta keys in AGGIUNTE up
// to 3; 27 and 4 throw std::out_of_range.
TEST_F(SettingsTest, NumberedPlaces)
{
    EXPECT_STREQ(Recent(1).section, "RECENTI");
    EXPECT_STREQ(Recent(1).key, "01");
    EXPECT_STREQ(Recent(26).key, "26");
    EXPECT_STREQ(Aggiunta(3).section, "AGGIUNTE");
    EXPECT_STREQ(Aggiunta(3).key, "03");
    EXPECT_THROW(Recent(27), std::out_of_range);
    EXPECT_THROW(Aggiunta(4), std::out_of_range);
}

} // namespace
