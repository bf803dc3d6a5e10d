/*
 * Exercises the options dialog end to end against a settings file in a temporary data folder, with
 * a local HTTP server answering the dialog's update probe. SetUp starts the program's globals on
 * that folder, writes a settings text holding only the probe address and reads it as the running
 * program would. Each test then writes its own text, opens the dialog with Open, drives its
 * controls with clicks, keys or setters, and checks three things: the controls, the settings text
 * written back, and the globals. The free helpers flatten the dialog's state into strings or name
 * lists, so each case compares one value. The fixture's rollbacks put back the globals that an
 * accepted dialog changes.
 */
#include "uoptions.h"

#include "extend.h"
#include "fakechooser.h"
#include "fakenotifier.h"
#include "global.h"
#include "httpget.h"
#include "httpserver.h"
#include "settingsfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QScopedValueRollback>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The lines of a settings text as "[SECTION] key=value", in order.
QStringList Keys(const QByteArray &text)
{
    QStringList keys;
    QString section;
    // A line starting with '[' only sets the section prefix and is not itself listed, and blank
    // lines are dropped. For example, "[A]\nx=1\n\ny=2" gives "[A] x=1" and "[A] y=2". A key
    // before any section gets an empty prefix, so it reads " key=value".
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith('['))
            section = QString::fromUtf8(line);
        else if (!line.isEmpty())
            keys << section + ' ' + QString::fromUtf8(line);
    }
    return keys;
}

// The tabs that the user sees, in order.
QStringList VisibleTabs(const TdlgOptions &dialog)
{
    QStringList tabs;
    for (int i = 0; i < dialog.PageCtrlOpzioni->count(); ++i) {
        // Tabs that are present but hidden are skipped, so a page can exist in the widget yet be
        // missing from this list.
        if (dialog.PageCtrlOpzioni->isTabVisible(i))
            tabs << dialog.PageCtrlOpzioni->tabText(i);
    }
    return tabs;
}

// The scheduling page as shown: the site's box, its dates and days, each
// kind of labour as box, count and cost, the days off, the constraint.
QString GanttPage(const TdlgOptions &d)
{
    QStringList parts{QString::number(d.CkBoxCantiere->isChecked()), d.DEditAllestimento->text(),
                      d.SEditGGAllestimento->text(), d.DEditSmobilizzo->text(), d.SEditGGSmobilizzo->text()};
    for (const TdlgOptions::Manodopera *mo : {&d.MOSpecializzata, &d.MOQualificata, &d.MOComune})
        parts << "| " + QString::number(mo->CkBox->isChecked()) + ' ' + mo->SEditNro->text() + ' '
                     + mo->FSEditCosto->text();
    // The three days-off boxes are joined into one token in the order holidays, Sundays,
    // Saturdays, so "110" means the first two are checked. checkedId() gives -1 when no constraint
    // button is checked, which the "no constraint" case relies on.
    parts << "| " + QString::number(d.CkBoxGGFestivita->isChecked()) + QString::number(d.CkBoxGGDomeniche->isChecked())
                 + QString::number(d.CkBoxGGSabati->isChecked())
          << "| " + QString::number(d.Vincoli->checkedId());
    return parts.join(' ');
}

// The controls that the site's box switches, and those that a kind of
// labour's box switches.
const QStringList SiteControls{"lblAllestimento", "lblDataAllestimento", "DEditAllestimento", "lblGGAllestimento",
                               "SEditGGAllestimento", "lblSmobilizzo", "lblDataSmobilizzo", "DEditSmobilizzo",
                               "lblGGSmobilizzo", "SEditGGSmobilizzo"};
// Names are built by suffixing the kind, matching the names GanttEnabled builds. For example,
// "MOComune" gives lblNroMOComune, SEditNroMOComune, lblCostoMOComune, FSEditCostoMOComune.
QStringList CrewControls(const char *kind)
{
    return {QString("lblNro") + kind, QString("SEditNro") + kind, QString("lblCosto") + kind,
            QString("FSEditCosto") + kind};
}

// The scheduling page's controls that are on, by name.
QStringList GanttEnabled(const TdlgOptions &d)
{
    // The site controls come first, in the same order as SiteControls, then each kind's four in
    // CrewControls order. That way an expected list built as SiteControls + CrewControls(...)
    // compares equal element by element, order included.
    QList<std::pair<QString, QWidget *>> controls = {
        {"lblAllestimento", d.lblAllestimento},     {"lblDataAllestimento", d.lblDataAllestimento},
        {"DEditAllestimento", d.DEditAllestimento}, {"lblGGAllestimento", d.lblGGAllestimento},
        {"SEditGGAllestimento", d.SEditGGAllestimento}, {"lblSmobilizzo", d.lblSmobilizzo},
        {"lblDataSmobilizzo", d.lblDataSmobilizzo}, {"DEditSmobilizzo", d.DEditSmobilizzo},
        {"lblGGSmobilizzo", d.lblGGSmobilizzo},     {"SEditGGSmobilizzo", d.SEditGGSmobilizzo},
    };
    // The kinds are walked in the same order as the expected lists concatenate them: specialised,
    // qualified, common.
    for (const auto &[kind, mo] : {std::pair{"MOSpecializzata", &d.MOSpecializzata},
                                   {"MOQualificata", &d.MOQualificata},
                                   {"MOComune", &d.MOComune}})
        controls << std::pair<QString, QWidget *>{QString("lblNro") + kind, mo->lblNro}
                 << std::pair<QString, QWidget *>{QString("SEditNro") + kind, mo->SEditNro}
                 << std::pair<QString, QWidget *>{QString("lblCosto") + kind, mo->lblCosto}
                 << std::pair<QString, QWidget *>{QString("FSEditCosto") + kind, mo->FSEditCosto};
    QStringList on;
    for (const auto &[name, control] : controls) {
        if (control->isEnabled())
            on << name;
    }
    return on;
}

// The hidden parts' controls as they stand, section by section in the
// order of the keys: each flag's box "1" or "0", then the saving minutes
// and the saving place's button (-1 none), then the five hidden folders.
QString HiddenParts(const TdlgOptions &d)
{
    // Gives one character per box, in the order passed; for example, boxes checked, unchecked,
    // checked give "101".
    const auto flags = [](std::initializer_list<const QCheckBox *> boxes) {
        QString on;
        for (const QCheckBox *box : boxes)
            on += box->isChecked() ? '1' : '0';
        return on;
    };
    // Sections are joined by " | " and the folders by single spaces, so an empty folder shows as
    // two spaces in a row, as in the "odd texts" case.
    return QStringList{
        "MOSTRA " + flags({d.CBoxAreaLavoro, d.CkBoxAbautCelle, d.CkBoxgoHorzLine, d.CkBoxgoVertLine,
                           d.CkBoxBarraManu, d.CkBoxTreeManu, d.CkBoxPrefissoVoce, d.CkBoxSLivelliManu}),
        "AVVIO " + flags({d.CkBoxCtrlFormale}),
        "OPZIONI " + flags({d.ChBoxEditLastRow, d.ChBoxEsplicitaFormule, d.ChBoxScorporaUI, d.ChBoxParzialiManu,
                            d.CkBoxStampaDateMisure, d.CkBoxStampaTestoAggiuntivoCorpi}),
        "SALVATAGGIO " + flags({d.CkBoxBackup, d.CkBoxDocumento, d.CkBoxCtrlFormaleUp, d.CkBoxSaveAuto}) + ' '
            + d.SEditSaveAutoMin->text() + ' ' + QString::number(d.SaveAutoFile->checkedId()),
        "PATH " + QStringList{d.DirEditLavori->text(), d.DirEditSave->text(), d.DirEditBackup->text(),
                              d.DirEditMedia->text(), d.DirEditFasi->text()}
                      .join(' '),
    }
        .join(" | ");
}

// The controls of the saving page that the automatic saving's box switches, when on.
QStringList SaveAutoEnabled(const TdlgOptions &d)
{
    // Lists names in a fixed order, so an all-disabled state compares equal to an empty
    // QStringList.
    QStringList on;
    for (const auto &[name, control] : {std::pair<QString, QWidget *>{"SEditSaveAutoMin", d.SEditSaveAutoMin},
                                        {"lblMinuti", d.lblMinuti},
                                        {"RBtnSaveFile", d.RBtnSaveFile},
                                        {"RBtnSaveBackup", d.RBtnSaveBackup},
                                        {"RBtnSaveTemp", d.RBtnSaveTemp}}) {
        if (control->isEnabled())
            on << name;
    }
    return on;
}

// Each test gets a fresh temporary folder, server and set of rollbacks, so settings written by one
// test never reach another.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test before the folder's path or the server's URL is used when
        // either is unusable.
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(server.Listening());
        GlobalStartup(data.filePath("librenza"));
        // The root path answers 200 with a minimal page, so by default the probe, which points at
        // server.Url(), succeeds and enables the update button.
        server.Set("/", {200, "<html></html>"});
        // The probe asks the test server; nothing else is set.
        probeOnly = "[AGGIORNAMENTO]\nSonda=" + server.Url().toUtf8() + "\n";
        // The file is written before ReadMainSettings, so the globals start from a file with only
        // the probe. The dialog's defaults can then be told apart from the program's own values,
        // for example nMostraRighe 3 against the dialog's 4.
        WriteSettings(probeOnly);
        ReadMainSettings(); // what the running program uses, as at its start
    }

    // The dialog made and shown as the options command does, without its modal loop.
    std::unique_ptr<TdlgOptions> Open()
    {
        // The dialog is shown rather than run with exec, so the test keeps control and can drive
        // it. Waiting for exposure makes the mouse clicks reach it. EXPECT rather than ASSERT is
        // used because gtest's ASSERT macros need a void-returning function.
        auto dialog = std::make_unique<TdlgOptions>();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    static void WaitForProbe(TdlgOptions &dialog)
    {
        // The spy is made before ProbeAnswered is checked, so an answer arriving between the check
        // and the wait is still caught. The test fails if none comes within 5000 ms.
        QSignalSpy answered(&dialog, &TdlgOptions::probeAnswered);
        if (!dialog.ProbeAnswered()) {
            EXPECT_TRUE(answered.wait(5000));
        }
    }
    static void Click(QAbstractButton *button)
    {
        // Clicks near the left edge, at mid-height, where a check box or radio button draws its
        // indicator, rather than at the widget's centre, which is QTest's default.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    QTemporaryDir data;
    TestHttpServer server;
    // The settings text with only the [AGGIORNAMENTO] section and the probe address; tests prepend
    // it to their own text so the probe keeps working.
    QByteArray probeOnly;
    // Declared after the folder and server, so these are destroyed first and restore the globals
    // that OK assigns when each test ends.
    QScopedValueRollback<int32_t> voce{nMostraVoce}, righe{nMostraRighe}, come{nMostraRigheCome};
    QScopedValueRollback<int32_t> sfondo{Sfondo}, style{StyleOffice}, color{ColorOffice}, codifica{nCodificaVoci};
    QScopedValueRollback<QString> tariffe{cPathTariffe}, lavori{cPathLavori}, fasi{cPathFasi};
};

TEST_F(OptionsTest, DefaultsWithoutSettings)
{
    // With only the probe stored, every control shows the dialog's built-in default.
    const auto dialog = Open();
    EXPECT_EQ(VisibleTabs(*dialog), QStringList({"Visualizza", "Percorsi", "Aggiornamenti"}));
    EXPECT_TRUE(dialog->RBtnVoce1->isChecked());
    EXPECT_EQ(dialog->SEditRighe->value(), 4);
    EXPECT_TRUE(dialog->CkBoxRighe1->isChecked());
    EXPECT_FALSE(dialog->CkBoxRighe2->isChecked());
    EXPECT_FALSE(dialog->CkBoxPrefissoVoce->isChecked());
    EXPECT_EQ(dialog->DirEditTariffe->text(), UnderDocuments("/Calvenara/Prezzari"));
    EXPECT_EQ(dialog->CBoxNotifica->currentText(), "Nessuna");
    EXPECT_EQ(dialog->CBoxFrequenza->currentText(), "Giornaliera");
    // Mode 1 stored in the form's own state: no handler ran, the line
    // controls stay on.
    EXPECT_TRUE(dialog->SEditRighe->isEnabled() && dialog->CkBoxRighe1->isEnabled() && dialog->CkBoxRighe2->isEnabled());
    // The running program keeps its own until OK.
    EXPECT_EQ(nMostraRighe, 3);
    EXPECT_EQ(cPathTariffe, UnderDocuments("/Calvenara/Tariffe/OOPP"));
}

TEST_F(OptionsTest, StoredDisplayValuesAndTheEnabledStates)
{
    struct Case {
        const char *voce, *righe, *come;
        int mode;           // the radio button checked, 0 none
        int lines;
        bool first, firstLast; // the two check boxes
        bool linesOn, firstOn, firstLastOn;
    };
    // Texts that are not a known mode ("x", "") check no button and leave all line controls on. A
    // count above range shows 10, "0" shows 1 and "abc" shows the default 4. A count of 1 disables
    // the "first and last" box. Mode 2 with 1 line turns all three controls off.
    const Case cases[] = {
        {"1", "4", "1", 1, 4, true, false, true, true, true},
        {"2", "4", "2", 2, 4, false, true, false, false, true}, // the box comes back on after the count
        {"2", "1", "1", 2, 1, true, false, false, false, false},
        {"3", "6", "2", 3, 6, false, true, true, true, true},
        {"3", "1", "1", 3, 1, true, false, true, true, false},
        {"3", "1", "2", 3, 1, false, true, true, true, false},
        {"x", "15", "z", 0, 10, false, false, true, true, true},
        {"", "abc", "", 0, 4, false, false, true, true, true},
        {"1", "0", "1", 1, 1, true, false, true, true, false},
    };
    for (const Case &c : cases) {
        // Labels any failure in the loop with the three stored texts of its case.
        SCOPED_TRACE(std::string(c.voce) + " " + c.righe + " " + c.come);
        // Each case writes a new file and opens a new dialog; the previous one is destroyed with
        // its unique_ptr at the end of the iteration.
        WriteSettings(probeOnly + "[ATTRIBUTI VOCE]\nMostraVoce=" + c.voce + "\nMostraRighe=" + c.righe
                      + "\nMostraRigheCome=" + c.come + "\n[MOSTRA]\nPrefissoVoce=1\n");
        const auto dialog = Open();
        EXPECT_EQ(dialog->RBtnVoce1->isChecked(), c.mode == 1);
        EXPECT_EQ(dialog->RBtnVoce2->isChecked(), c.mode == 2);
        EXPECT_EQ(dialog->RBtnVoce3->isChecked(), c.mode == 3);
        EXPECT_EQ(dialog->SEditRighe->value(), c.lines);
        EXPECT_EQ(dialog->CkBoxRighe1->isChecked(), c.first);
        EXPECT_EQ(dialog->CkBoxRighe2->isChecked(), c.firstLast);
        EXPECT_EQ(dialog->SEditRighe->isEnabled(), c.linesOn);
        EXPECT_EQ(dialog->CkBoxRighe1->isEnabled(), c.firstOn);
        EXPECT_EQ(dialog->CkBoxRighe2->isEnabled(), c.firstLastOn);
        EXPECT_FALSE(dialog->CkBoxPrefissoVoce->isChecked()); // never read back
    }
}

TEST_F(OptionsTest, LineCountAndCheckBoxRules)
{
    // Mode 3 with two lines and "first and last" stored, so every line control starts enabled and
    // the second box checked.
    WriteSettings(probeOnly + "[ATTRIBUTI VOCE]\nMostraVoce=3\nMostraRighe=2\nMostraRigheCome=2\n");
    const auto dialog = Open();
    QSpinBox *count = dialog->SEditRighe;
    QCheckBox *first = dialog->CkBoxRighe1, *firstLast = dialog->CkBoxRighe2;

    // Down to 1: "first and last lines" goes off and out, "first lines" on.
    QTest::keyClick(count, Qt::Key_Down);
    EXPECT_EQ(count->value(), 1);
    EXPECT_FALSE(firstLast->isChecked());
    EXPECT_FALSE(firstLast->isEnabled());
    EXPECT_TRUE(first->isChecked());
    // Up to 2: back on, not checked.
    QTest::keyClick(count, Qt::Key_Up);
    EXPECT_TRUE(firstLast->isEnabled());
    EXPECT_FALSE(firstLast->isChecked());

    // The two boxes are each other's opposite.
    Click(firstLast);
    EXPECT_TRUE(firstLast->isChecked());
    EXPECT_FALSE(first->isChecked());
    Click(firstLast);
    EXPECT_TRUE(first->isChecked());
    Click(first);
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(firstLast->isChecked());

    // Modes 1 and 2 switch the line controls off, mode 3 on.
    for (QRadioButton *mode : {dialog->RBtnVoce1, dialog->RBtnVoce3, dialog->RBtnVoce2, dialog->RBtnVoce3}) {
        Click(mode);
        ASSERT_TRUE(mode->isChecked());
        const bool on = mode == dialog->RBtnVoce3;
        EXPECT_EQ(count->isEnabled(), on);
        EXPECT_EQ(first->isEnabled(), on);
        EXPECT_EQ(firstLast->isEnabled(), on);
    }
}

TEST_F(OptionsTest, OkWritesEveryKey)
{
    const auto dialog = Open();
    // A default dialog accepted without changes must still write every key of every section it
    // owns.
    dialog->btnOk->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Appended to probeOnly, so Notifica and Frequenza continue the [AGGIORNAMENTO] section. The
    // "<documents>" marker keeps the expectation independent of the machine's documents folder.
    const QByteArray golden = probeOnly + "Notifica=0\n"
                                          "Frequenza=1\n"
                                          "\n"
                                          "[MOSTRA]\n"
                                          "AreaLavoro=1\n"
                                          "InformazioniCelle=0\n"
                                          "LineeOrizzontali=0\n"
                                          "LineeVerticali=0\n"
                                          "BarraLavorazioni=0\n"
                                          "TreeLavorazioni=0\n"
                                          "PrefissoVoce=0\n"
                                          "SottolivelliLavorazioni=0\n"
                                          "\n"
                                          "[AVVIO]\n"
                                          "ControlloFormale=1\n"
                                          "\n"
                                          "[OPZIONI]\n"
                                          "LastRowEdit=0\n"
                                          "ExplicitFormule=0\n"
                                          "ScorporaUISpeciali=0\n"
                                          "ParzialiManu=0\n"
                                          "StampaDateMisurazioni=1\n"
                                          "StampaTestoAggiuntivoCorpi=1\n"
                                          "\n"
                                          "[ATTRIBUTI VOCE]\n"
                                          "MostraVoce=1\n"
                                          "MostraRighe=4\n"
                                          "MostraRigheCome=1\n"
                                          "\n"
                                          "[SALVATAGGIO]\n"
                                          "Backup=1\n"
                                          "Documento=0\n"
                                          "CtrlFormaleUp=0\n"
                                          "SaveAuto=1\n"
                                          "SaveMinuti=10\n"
                                          "SaveAutoFile=3\n"
                                          "\n"
                                          "[PATH]\n"
                                          "DirEditLavori=<documents>/Calvenara/Lavori/Marbeno\n"
                                          "DirEditTariffe=<documents>/Calvenara/Prezzari\n"
                                          "DirEditSave=<documents>/Calvenara/Lavori/Marbeno\n"
                                          "DirEditBackup=<documents>/Calvenara/Backup/Marbeno\n"
                                          "DirEditMedia=<documents>/Calvenara/MMedia/Marbeno\n"
                                          "DirEditFasi=<documents>/Calvenara/Fasi\n";
    // The copy is needed because replace works in place and golden is const.
    const QStringList expected = Keys(QByteArray(golden).replace("<documents>", UnderDocuments("").toUtf8())),
                      written = Keys(SettingsText());
    // value(i) yields an empty string past the end, so a missing or extra line fails at its own
    // index instead of being skipped by the shorter list.
    for (qsizetype i = 0; i < std::max(expected.size(), written.size()); ++i)
        EXPECT_EQ(written.value(i), expected.value(i)) << "line " << i;
    // The running program takes the values at once.
    EXPECT_EQ(nMostraVoce, 1);
    EXPECT_EQ(nMostraRighe, 4);
    EXPECT_EQ(cPathTariffe, UnderDocuments("/Calvenara/Prezzari"));
    EXPECT_EQ(cPathLavori, UnderDocuments("/Calvenara/Lavori/Marbeno"));
    EXPECT_EQ(cPathFasi, UnderDocuments("/Calvenara/Fasi"));
}

TEST_F(OptionsTest, OkWritesTheChoicesAndTheHiddenValuesAsRead)
{
    // Holds values the dialog does not show directly: a base date, an explicit-formulas flag,
    // minutes above range and an unknown saving place.
    WriteSettings(probeOnly + "Update=01/02/2024\n[OPZIONI]\nExplicitFormule=1\n[SALVATAGGIO]\nSaveMinuti=99\n"
                              "SaveAutoFile=7\n[PATH]\nDirEditFasi=/fasi\n");
    FakeChooser chooser;
    // The fake chooser returns this folder for the first question, standing in for the user's pick
    // in the folder dialog.
    chooser.answers = {"/srv/prezzari"};
    const auto dialog = Open();
    Click(dialog->RBtnVoce3);
    dialog->SEditRighe->setValue(7);
    Click(dialog->CkBoxRighe2);
    Click(dialog->CkBoxPrefissoVoce);
    dialog->DirEditTariffeButton->click();
    ASSERT_EQ(chooser.asked.size(), 1);
    // The chooser must be asked for a folder, starting from the text the field shows.
    EXPECT_TRUE(chooser.asked[0].folder);
    EXPECT_EQ(chooser.asked[0].start, UnderDocuments("/Calvenara/Prezzari"));
    dialog->CBoxNotifica->setCurrentIndex(1);
    dialog->btnOk->click();

    const IniFile ini(ScDataPath + "Librenza.ini");
    const auto value = [&ini](const char *section, const char *key) { return ini.ReadString(section, key, "<none>"); };
    EXPECT_EQ(value("ATTRIBUTI VOCE", "MostraVoce"), "3");
    EXPECT_EQ(value("ATTRIBUTI VOCE", "MostraRighe"), "7");
    EXPECT_EQ(value("ATTRIBUTI VOCE", "MostraRigheCome"), "2");
    EXPECT_EQ(value("MOSTRA", "PrefissoVoce"), "1");
    EXPECT_EQ(value("PATH", "DirEditTariffe"), "/srv/prezzari");
    EXPECT_EQ(value("PATH", "DirEditFasi"), "/fasi");
    EXPECT_EQ(value("OPZIONI", "ExplicitFormule"), "1");
    // 99 stored minutes come back as 60, the top of the range the dialog keeps.
    EXPECT_EQ(value("SALVATAGGIO", "SaveMinuti"), "60");
    EXPECT_EQ(value("SALVATAGGIO", "SaveAutoFile"), "7"); // none of the three choices: left as it stands
    EXPECT_EQ(value("AGGIORNAMENTO", "Notifica"), "1");
    EXPECT_EQ(value("AGGIORNAMENTO", "Update"), "01/02/2024"); // the frequency was not touched
    EXPECT_EQ(nMostraVoce, 3);
    EXPECT_EQ(nMostraRighe, 7);
    EXPECT_EQ(nMostraRigheCome, 2);
    EXPECT_EQ(cPathTariffe, "/srv/prezzari");
    EXPECT_TRUE(lEsplicita);
    // lEsplicita is not among the fixture's rollbacks, so it is put back by hand.
    lEsplicita = false;

    // A changed frequency stores today as the schedule's base date.
    const auto again = Open();
    // Index 3 differs from the frequency stored by the first OK, so this counts as a change.
    again->CBoxFrequenza->setCurrentIndex(3);
    again->btnOk->click();
    EXPECT_EQ(IniFile(ScDataPath + "Librenza.ini").ReadString("AGGIORNAMENTO", "Update", ""), DToC(Today()));
}

TEST_F(OptionsTest, AnnullaAndTheCloseBoxWriteNothing)
{
    // Lower-case section and key names, a comment line and spaces around '=' are still read, as
    // the checks of mode 3 and count 5 show. The file must then come back byte for byte, comment
    // included.
    const QByteArray stored = probeOnly + "update=01/02/2024\n; a note\n[attributi voce]\nmostravoce=3\n"
                                          "MostraRighe = 5\n[PATH]\nDirEditTariffe=/prezzari\n";
    // The same expectations hold for the Annulla button and for closing the window.
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Annulla");
        WriteSettings(stored);
        const auto dialog = Open();
        EXPECT_TRUE(dialog->RBtnVoce3->isChecked());
        EXPECT_EQ(dialog->SEditRighe->value(), 5);
        Click(dialog->RBtnVoce2);
        dialog->SEditRighe->setValue(9);
        dialog->DirEditTariffe->setText("/altrove");
        dialog->CBoxFrequenza->setCurrentIndex(0);
        WaitForProbe(*dialog);
        if (closeBox)
            dialog->close();
        else
            dialog->btnAnnulla->click();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        // A tag of 0 marks a plain close, against 1 for the update button in the next test.
        EXPECT_EQ(dialog->btnAggiornaTag, 0);
        EXPECT_EQ(SettingsText(), stored);
        EXPECT_EQ(nMostraRighe, 3);
    }
}

TEST_F(OptionsTest, AggiornaAdessoWritesOnlyTheSchedule)
{
    // Notifica is stored as 0 and MostraRighe as 5, so the expected texts show which keys the
    // update button rewrites and which it leaves.
    const QByteArray stored = probeOnly + "Notifica=0\n[ATTRIBUTI VOCE]\nMostraRighe=5\n";
    struct Case {
        bool changeFrequency;
        QByteArray expected;
    };
    // Without a frequency change only Notifica and Frequenza are written. With one, Update is
    // added with today's date. The changed count (8) is dropped in both cases, leaving
    // MostraRighe=5.
    const Case cases[] = {
        {false, probeOnly + "Notifica=1\nFrequenza=1\n\n[ATTRIBUTI VOCE]\nMostraRighe=5\n"},
        {true, probeOnly + "Notifica=1\nFrequenza=2\nUpdate=" + DToC(Today()) + "\n\n[ATTRIBUTI VOCE]\nMostraRighe=5\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.changeFrequency);
        WriteSettings(stored);
        const auto dialog = Open();
        dialog->SEditRighe->setValue(8); // not saved
        dialog->CBoxNotifica->setCurrentIndex(1);
        if (c.changeFrequency)
            dialog->CBoxFrequenza->setCurrentIndex(2);
        WaitForProbe(*dialog);
        // The button is enabled only after a probe answer, hence the wait before this check.
        ASSERT_TRUE(dialog->btnAggiorna->isEnabled());
        Click(dialog->btnAggiorna);
        EXPECT_EQ(dialog->btnAggiornaTag, 1);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        // The button closes the dialog with a Rejected result, distinguished from Annulla only by
        // btnAggiornaTag.
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(SettingsText(), c.expected);
        EXPECT_EQ(nMostraRighe, 3);
    }
}

TEST_F(OptionsTest, TheProbeEnablesAggiornaAdessoWithoutHoldingTheDialogUp)
{
    struct Case {
        const char *name;
        QString probe;
        bool enabled;
    };
    // Only the answered probe enables the button; a refused connection and a 404 leave it off.
    const Case cases[] = {
        {"answered", server.Url(), true},
        {"closed port", TestHttpServer::ClosedUrl(), false},
        {"404", server.Url("/nessuna"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The probe is the whole file here, without probeOnly, since each case sets its own
        // address.
        WriteSettings("[AGGIORNAMENTO]\nSonda=" + c.probe.toUtf8() + "\n");
        const auto dialog = Open();
        WaitForProbe(*dialog);
        EXPECT_EQ(dialog->btnAggiorna->isEnabled(), c.enabled);
    }

    // A probe that never answers: the dialog opens at once and works; its
    // update button waits, disabled.
    server.Set("/lenta", {200, {}, true});
    WriteSettings("[AGGIORNAMENTO]\nSonda=" + server.Url("/lenta").toUtf8() + "\n");
    QElapsedTimer opening;
    opening.start();
    const auto dialog = Open();
    // Opening must take less than the HTTP time limit, so Open cannot be waiting for the probe to
    // time out.
    EXPECT_LT(opening.elapsed(), HttpTimeLimit.count());
    EXPECT_FALSE(dialog->ProbeAnswered());
    EXPECT_FALSE(dialog->btnAggiorna->isEnabled());
    // The dialog responds to clicks while the probe is still pending.
    Click(dialog->RBtnVoce3);
    EXPECT_TRUE(dialog->SEditRighe->isEnabled());
}

TEST_F(OptionsTest, SchedulingPageFilledFromTheFileWithoutATab)
{
    // The default removal date is 173 days after today, both printed by DToC as the page shows
    // them.
    const QString today = QString::fromUtf8(DToC(Today())), later = QString::fromUtf8(DToC(Today() + 173));
    struct Case {
        const char *name;
        QByteArray gantt;
        QString page;
        QStringList enabled;
    };
    // "nothing stored" shows the defaults: site box off, so only the crew controls are on; dates
    // today and today+173; 7 days each; costs with a comma and two decimals. In "bad values",
    // "true" leaves the site box off, a dashed date and "1,5" fall back to defaults, and "22.53x"
    // gives 22,53. An empty MOQualificata unchecks that box, while Vincoli=-1 checks no
    // constraint.
    const Case cases[] = {
        {"nothing stored", "",
         "0 " + today + " 7 " + later + " 7 | 1 1 26,89 | 1 1 25,02 | 1 2 22,53 | 110 | 0",
         CrewControls("MOSpecializzata") + CrewControls("MOQualificata") + CrewControls("MOComune")},
        {"stored values",
         "AllestimentoSbobilizzo=1\nDataAllestimento=01/02/2025\nGGAllestimento=10\nDataSmobilizzo=01/08/2025\n"
         "MOSpecializzata=0\nNroMOSpecializzata=3\nCostoMOSpecializzata=30,5\nMOComune=0\nGGSabati=1\nVincoli=2\n",
         "1 01/02/2025 10 01/08/2025 7 | 0 3 30,50 | 1 1 25,02 | 0 2 22,53 | 111 | 2",
         SiteControls + CrewControls("MOQualificata")},
        {"bad values and no constraint",
         "AllestimentoSbobilizzo=true\nDataAllestimento=2025-02-01\nGGSmobilizzo=1,5\nMOQualificata=\n"
         "CostoMOComune=22.53x\nVincoli=-1\n",
         "0 " + today + " 7 " + later + " 7 | 1 1 26,89 | 0 1 25,02 | 1 2 22,53 | 110 | -1",
         CrewControls("MOSpecializzata") + CrewControls("MOComune")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(probeOnly + "[GANTT]\n" + c.gantt);
        const auto dialog = Open();
        EXPECT_EQ(GanttPage(*dialog), c.page);
        EXPECT_EQ(GanttEnabled(*dialog), c.enabled);
        // Opening alone neither marks the page changed nor fills the scheduling text.
        EXPECT_FALSE(dialog->GanttChanged);
        EXPECT_TRUE(dialog->GanttParams.isEmpty());
        // The page has no tab, and the keys that turn the pages pass it by.
        EXPECT_EQ(VisibleTabs(*dialog), QStringList({"Visualizza", "Percorsi", "Aggiornamenti"}));
        EXPECT_FALSE(dialog->TbGantt->isVisible());
        QTabWidget *pages = dialog->PageCtrlOpzioni;
        pages->setCurrentWidget(dialog->TbPercorsi);
        // Ctrl+Tab from Percorsi lands on Aggiornamenti, passing over the scheduling page.
        QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(pages->currentWidget(), dialog->TbAggiornamenti);
        QTest::keyClick(pages, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(pages->currentWidget(), dialog->TbPercorsi);
        EXPECT_FALSE(dialog->TbGantt->isVisible());
    }
}

TEST_F(OptionsTest, SchedulingBoxesSwitchTheirControlsAndEveryChangeIsNoted)
{
    // The site box is stored on, so every scheduling control starts enabled.
    WriteSettings(probeOnly + "[GANTT]\nAllestimentoSbobilizzo=1\n");
    const QStringList site = SiteControls, specializzata = CrewControls("MOSpecializzata"),
                      qualificata = CrewControls("MOQualificata"), comune = CrewControls("MOComune");
    const QStringList all = site + specializzata + qualificata + comune;
    // Removes each listed name once and keeps the order of the rest, matching GanttEnabled's
    // order.
    const auto without = [&all](const QStringList &off) {
        QStringList on = all;
        for (const QString &name : off)
            on.removeOne(name);
        return on;
    };
    const auto dialog = Open();
    ASSERT_EQ(GanttEnabled(*dialog), all);

    // Each box switches its own controls, off and on again.
    const std::pair<QCheckBox *, QStringList> boxes[] = {
        {dialog->CkBoxCantiere, site},
        {dialog->MOSpecializzata.CkBox, specializzata},
        {dialog->MOQualificata.CkBox, qualificata},
        {dialog->MOComune.CkBox, comune},
    };
    for (const auto &[box, controls] : boxes) {
        SCOPED_TRACE(box->text().toStdString());
        // Cleared before each box, so a true flag afterwards comes from that click alone.
        dialog->GanttChanged = false;
        box->click();
        EXPECT_EQ(GanttEnabled(*dialog), without(controls));
        EXPECT_TRUE(dialog->GanttChanged);
        box->click();
        EXPECT_EQ(GanttEnabled(*dialog), all);
    }

    // Any other value of the page the user changes is noted too.
    TdlgOptions &d = *dialog;
    // Each change moves a value away from what the page holds. For example, 19.5 differs from the
    // common crew's 22,53 and constraint 3 from the default 0, so a change handler has something
    // to report.
    const std::pair<const char *, std::function<void()>> changes[] = {
        {"set-up date", [&d] { d.DEditAllestimento->setDate(d.DEditAllestimento->date().addDays(1)); }},
        {"removal date", [&d] { d.DEditSmobilizzo->setDate(d.DEditSmobilizzo->date().addDays(-1)); }},
        {"set-up days", [&d] { QTest::keyClick(d.SEditGGAllestimento, Qt::Key_Up); }},
        {"removal days", [&d] { QTest::keyClick(d.SEditGGSmobilizzo, Qt::Key_Down); }},
        {"count", [&d] { QTest::keyClick(d.MOQualificata.SEditNro, Qt::Key_Up); }},
        {"cost", [&d] { d.MOComune.FSEditCosto->setValue(19.5); }},
        {"holidays", [&d] { d.CkBoxGGFestivita->click(); }},
        {"Sundays", [&d] { d.CkBoxGGDomeniche->click(); }},
        {"Saturdays", [&d] { d.CkBoxGGSabati->click(); }},
        {"constraint", [&d] { d.Vincoli->button(3)->click(); }},
    };
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        d.GanttChanged = false;
        change();
        EXPECT_TRUE(d.GanttChanged);
    }
}

TEST_F(OptionsTest, OkKeepsTheSchedulingValuesInOrderAndShowingBringsThemBack)
{
    const QByteArray stored = probeOnly + "[GANTT]\nDataAllestimento=01/02/2025\nDataSmobilizzo=01/08/2025\n"
                                          "CostoMOComune=20\n";
    WriteSettings(stored);
    const auto dialog = Open();
    dialog->CkBoxCantiere->click();
    dialog->SEditGGAllestimento->setValue(12);
    dialog->MOSpecializzata.CkBox->click();
    dialog->MOQualificata.FSEditCosto->setValue(25.5);
    dialog->CkBoxGGSabati->click();
    dialog->Vincoli->button(1)->click();
    dialog->btnOk->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // Tags come in a fixed order, each holding the control's value. Costs use a comma and drop
    // trailing zeros ("25,5", "20"); unchanged defaults such as 26,89 are written too.
    const QByteArray params = "<AllestimentoSbobilizzo>1</AllestimentoSbobilizzo>"
                              "<DataAllestimento>01/02/2025</DataAllestimento>"
                              "<GGAllestimento>12</GGAllestimento>"
                              "<DataSmobilizzo>01/08/2025</DataSmobilizzo>"
                              "<GGSmobilizzo>7</GGSmobilizzo>"
                              "<MOSpecializzata>0</MOSpecializzata>"
                              "<NroMOSpecializzata>1</NroMOSpecializzata>"
                              "<CostoMOSpecializzata>26,89</CostoMOSpecializzata>"
                              "<MOQualificata>1</MOQualificata>"
                              "<NroMOQualificata>1</NroMOQualificata>"
                              "<CostoMOQualificata>25,5</CostoMOQualificata>"
                              "<MOComune>1</MOComune>"
                              "<NroMOComune>2</NroMOComune>"
                              "<CostoMOComune>20</CostoMOComune>"
                              "<GGFestivita>1</GGFestivita>"
                              "<GGDomeniche>1</GGDomeniche>"
                              "<GGSabati>1</GGSabati>"
                              "<Vincoli>1</Vincoli>";
    EXPECT_EQ(dialog->GanttParams, params);
    // The section is only read: the file keeps it as it was.
    EXPECT_TRUE(SettingsText().contains(stored.sliced(probeOnly.size())));
    EXPECT_EQ(IniFile(SettingsPath()).ReadString("GANTT", "GGAllestimento", "<none>"), "<none>");
    EXPECT_EQ(VisibleTabs(*dialog), QStringList({"Visualizza", "Percorsi", "Aggiornamenti"}));

    // Shown again, the page comes back from the text, its boxes' controls
    // with it; a second OK puts each value in its place.
    const QString page = GanttPage(*dialog);
    const QStringList enabled = GanttEnabled(*dialog);
    dialog->CkBoxCantiere->click();
    dialog->MOSpecializzata.CkBox->click();
    dialog->SEditGGAllestimento->setValue(3);
    dialog->Vincoli->button(2)->click();
    dialog->show();
    EXPECT_EQ(GanttPage(*dialog), page);
    EXPECT_EQ(GanttEnabled(*dialog), enabled);
    dialog->CkBoxGGSabati->click();
    dialog->btnOk->click();
    // Only the Saturdays tag changes between the two texts, as it was the one control changed
    // after the refill.
    EXPECT_EQ(dialog->GanttParams, QByteArray(params).replace("<GGSabati>1<", "<GGSabati>0<"));
}

TEST_F(OptionsTest, ShowingRefillsTheSchedulingPageOnlyFromATaggedText)
{
    const QString today = QString::fromUtf8(DToC(Today())), later = QString::fromUtf8(DToC(Today() + 173));
    WriteSettings(probeOnly + "[GANTT]\nGGSabati=1\nNroMOComune=5\n");
    const auto dialog = Open();
    // Without a text the page keeps what it holds.
    dialog->SEditGGSmobilizzo->setValue(9);
    dialog->hide();
    dialog->show();
    EXPECT_EQ(GanttPage(*dialog), "0 " + today + " 7 " + later + " 9 | 1 1 26,89 | 1 1 25,02 | 1 5 22,53 | 111 | 0");
    // With one, each value absent, empty or bad in it takes its default,
    // not what the file or the page held.
    dialog->hide();
    // Vincoli and the removal date are taken as written. The empty MOComune and the bad cost "x"
    // take the defaults (box on, 25,02), and NroMOComune and GGSabati go back to defaults although
    // the file held 5 and 1.
    dialog->GanttParams = "<Vincoli>3</Vincoli><MOComune></MOComune><CostoMOQualificata>x</CostoMOQualificata>"
                          "<DataSmobilizzo>02/01/2026</DataSmobilizzo><GGFestivita>0</GGFestivita>";
    dialog->show();
    EXPECT_EQ(GanttPage(*dialog), "0 " + today + " 7 02/01/2026 7 | 1 1 26,89 | 1 1 25,02 | 1 2 22,53 | 010 | 3");
}

TEST_F(OptionsTest, OkThatCannotWriteKeepsTheDialogOpen)
{
    // The fake notifier records the messages the dialog shows, so the failure can be checked
    // without a real message box.
    FakeNotifier notifier;
    const auto dialog = Open();
    dialog->SEditRighe->setValue(9);
    // The settings file cannot be written: a folder stands in its place.
    QFile::remove(ScDataPath + "Librenza.ini");
    // With a folder named like the settings file, writing the file fails.
    ASSERT_TRUE(QDir().mkpath(ScDataPath + "Librenza.ini"));
    dialog->btnOk->click();
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_TRUE(notifier.shown[0].text.contains("file delle impostazioni")) << notifier.shown[0].text.toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(nMostraRighe, 3);
    // A failed write leaves the globals and the scheduling text as they were, and the dialog stays
    // open.
    EXPECT_TRUE(dialog->GanttParams.isEmpty());
}

} // namespace

TEST_F(OptionsTest, HiddenPartsShowTheStoredValues)
{
    // The documents folder is read once, so the expected folder texts below follow the machine
    // they run on.
    const QString documents = UnderDocuments("");
    const QString defaultFolders = documents + "/Calvenara/Lavori/Marbeno " + documents + "/Calvenara/Lavori/Marbeno "
                                   + documents + "/Calvenara/Backup/Marbeno " + documents + "/Calvenara/MMedia/Marbeno "
                                   + documents + "/Calvenara/Fasi";
    struct Case {
        const char *name;
        QByteArray stored;
        QString shown;
    };
    // In "odd texts", Backup=10 and Documento=1abc read as checked from their first character,
    // SaveAuto=yes as unchecked. 99 minutes become 60, place 7 checks no button (-1), and an empty
    // DirEditSave stays empty. In the last case, "5,5" minutes and place "x" fall back to 10 and
    // 3.
    const Case cases[] = {
        {"nothing stored", "",
         "MOSTRA 10000000 | AVVIO 1 | OPZIONI 000011 | SALVATAGGIO 1001 10 3 | PATH " + defaultFolders},
        // Every key the other way round: those written only keep their form state.
        {"every key stored",
         "[MOSTRA]\nAreaLavoro=0\nInformazioniCelle=1\nLineeOrizzontali=1\nLineeVerticali=1\nBarraLavorazioni=1\n"
         "TreeLavorazioni=1\nPrefissoVoce=1\nSottolivelliLavorazioni=1\n[AVVIO]\nControlloFormale=0\n"
         "[OPZIONI]\nLastRowEdit=1\nExplicitFormule=1\nScorporaUISpeciali=1\nParzialiManu=1\n"
         "StampaDateMisurazioni=0\nStampaTestoAggiuntivoCorpi=0\n[SALVATAGGIO]\nBackup=0\nDocumento=1\n"
         "CtrlFormaleUp=1\nSaveAuto=0\nSaveMinuti=25\nSaveAutoFile=1\n[PATH]\nDirEditLavori=/l\nDirEditSave=/s\n"
         "DirEditBackup=/b\nDirEditMedia=/m\nDirEditFasi=/f\n",
         "MOSTRA 00000000 | AVVIO 0 | OPZIONI 110100 | SALVATAGGIO 0110 25 1 | PATH /l /s /b /m /f"},
        // Flags count only the exact "1", booleans the first character;
        // minutes outside 1 to 60 are brought within, a place other than 1
        // to 3 checks no button, an empty folder stays empty.
        {"odd texts",
         "[mostra]\nArealavoro=1 \n[AVVIO]\nControlloFormale=true\n[OPZIONI]\nLastRowEdit= 1\n"
         "StampaTestoAggiuntivoCorpi=0x\n[SALVATAGGIO]\nBackup=10\nDocumento=1abc\nSaveAuto=yes\n"
         "SaveMinuti=99\nSaveAutoFile=7\n[PATH]\nDirEditSave=\n",
         "MOSTRA 00000000 | AVVIO 0 | OPZIONI 000010 | SALVATAGGIO 1100 60 -1 | PATH " + documents
             + "/Calvenara/Lavori/Marbeno  " + documents + "/Calvenara/Backup/Marbeno " + documents
             + "/Calvenara/MMedia/Marbeno " + documents + "/Calvenara/Fasi"},
        {"minutes below the range, other places",
         "[SALVATAGGIO]\nSaveMinuti=0\nSaveAutoFile=2\n", 
         "MOSTRA 10000000 | AVVIO 1 | OPZIONI 000011 | SALVATAGGIO 1001 1 2 | PATH " + defaultFolders},
        {"minutes that are no number", "[SALVATAGGIO]\nSaveMinuti=5,5\nSaveAutoFile=x\n",
         "MOSTRA 10000000 | AVVIO 1 | OPZIONI 000011 | SALVATAGGIO 1001 10 3 | PATH " + defaultFolders},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(probeOnly + c.stored);
        const auto dialog = Open();
        EXPECT_EQ(HiddenParts(*dialog), c.shown);
    }
}

TEST_F(OptionsTest, OkWritesTheHiddenControlsAsTheyStand)
{
    // These globals are not among the fixture's rollbacks but are changed by OK here.
    QScopedValueRollback<bool> esplicita(lEsplicita);
    QScopedValueRollback<QString> save(cPathSave), backup(cPathBackup), media(cPathMMedia);
    // The stored place 9 puts SaveAutoFile first in its section, which fixes where the rewritten
    // key stands.
    WriteSettings(probeOnly + "[SALVATAGGIO]\nSaveAutoFile=9\n");
    const auto dialog = Open();
    TdlgOptions &d = *dialog;
    // Every box that the user could change; those disabled in the form stay
    // as they are.
    for (QCheckBox *box : {d.CBoxAreaLavoro, d.CkBoxAbautCelle, d.CkBoxgoHorzLine, d.CkBoxgoVertLine,
                           d.CkBoxBarraManu, d.CkBoxTreeManu, d.CkBoxSLivelliManu, d.CkBoxCtrlFormale,
                           d.ChBoxEditLastRow, d.ChBoxEsplicitaFormule, d.ChBoxScorporaUI, d.ChBoxParzialiManu,
                           d.CkBoxStampaDateMisure, d.CkBoxStampaTestoAggiuntivoCorpi, d.CkBoxBackup,
                           d.CkBoxDocumento, d.CkBoxCtrlFormaleUp, d.CkBoxSaveAuto})
        box->click();
    d.CkBoxSaveAuto->click(); // back on, so that the minutes and the place can change
    d.SEditSaveAutoMin->setValue(45);
    d.RBtnSaveBackup->click();
    d.DirEditLavori->setText("/lavori");
    d.DirEditSave->setText("/salvataggi");
    d.DirEditBackup->setText("/copie");
    d.DirEditMedia->setText("/media");
    d.DirEditFasi->setText("/fasi");
    d.btnOk->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);

    // Only membership is checked here; the order of the written keys is covered by
    // OkWritesEveryKey.
    const QStringList written = Keys(SettingsText());
    const QStringList expected = {
        "[MOSTRA] AreaLavoro=1",        "[MOSTRA] InformazioniCelle=0",
        "[MOSTRA] LineeOrizzontali=1",  "[MOSTRA] LineeVerticali=1",
        "[MOSTRA] BarraLavorazioni=1",  "[MOSTRA] TreeLavorazioni=1",
        "[MOSTRA] PrefissoVoce=0",      "[MOSTRA] SottolivelliLavorazioni=1",
        "[AVVIO] ControlloFormale=0",   "[OPZIONI] LastRowEdit=1",
        "[OPZIONI] ExplicitFormule=1",  "[OPZIONI] ScorporaUISpeciali=0",
        "[OPZIONI] ParzialiManu=1",     "[OPZIONI] StampaDateMisurazioni=0",
        "[OPZIONI] StampaTestoAggiuntivoCorpi=0",
        "[SALVATAGGIO] SaveAutoFile=2", // the key stood first in the file
        "[SALVATAGGIO] Backup=0",       "[SALVATAGGIO] Documento=0",
        "[SALVATAGGIO] CtrlFormaleUp=0", "[SALVATAGGIO] SaveAuto=1",
        "[SALVATAGGIO] SaveMinuti=45",  "[PATH] DirEditLavori=/lavori",
        "[PATH] DirEditSave=/salvataggi", "[PATH] DirEditBackup=/copie",
        "[PATH] DirEditMedia=/media",   "[PATH] DirEditFasi=/fasi",
    };
    for (const QString &line : expected)
        EXPECT_TRUE(written.contains(line)) << line.toStdString();
    EXPECT_TRUE(lEsplicita);
    EXPECT_EQ(cPathLavori, "/lavori");
    EXPECT_EQ(cPathSave, "/salvataggi");
    EXPECT_EQ(cPathBackup, "/copie");
    EXPECT_EQ(cPathMMedia, "/media");
    EXPECT_EQ(cPathFasi, "/fasi");

    // Opened again, the controls show what was written; the keys written
    // only start in their form state.
    const auto again = Open();
    // The written MOSTRA values and PrefissoVoce come back in their form state (10000000), while
    // AVVIO, OPZIONI, SALVATAGGIO and the folders show what was written.
    EXPECT_EQ(HiddenParts(*again), "MOSTRA 10000000 | AVVIO 0 | OPZIONI 110100 | SALVATAGGIO 0001 45 2 | PATH "
                                   "/lavori /salvataggi /copie /media /fasi");
}

TEST_F(OptionsTest, AutomaticSavingSwitchesItsControls)
{
    const QStringList all{"SEditSaveAutoMin", "lblMinuti", "RBtnSaveFile", "RBtnSaveBackup", "RBtnSaveTemp"};
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        // Both stored states are tried, so the switch is seen turning the controls both on and off
        // from either start.
        WriteSettings(probeOnly + "[SALVATAGGIO]\nSaveAuto=" + (stored ? "1" : "0") + "\n");
        const auto dialog = Open();
        EXPECT_EQ(SaveAutoEnabled(*dialog), stored ? all : QStringList());
        dialog->CkBoxSaveAuto->click();
        EXPECT_EQ(SaveAutoEnabled(*dialog), stored ? QStringList() : all);
        dialog->CkBoxSaveAuto->click();
        EXPECT_EQ(SaveAutoEnabled(*dialog), stored ? all : QStringList());
        // The boxes disabled in the form stay so; the others are on.
        EXPECT_FALSE(dialog->CkBoxDocumento->isEnabled());
        EXPECT_FALSE(dialog->CkBoxCtrlFormaleUp->isEnabled());
        EXPECT_TRUE(dialog->CkBoxBackup->isEnabled());
        EXPECT_TRUE(dialog->CkBoxSaveAuto->isEnabled());
    }
}

TEST_F(OptionsTest, OnlyTheThreePagesAreShownAndReached)
{
    const auto dialog = Open();
    TdlgOptions &d = *dialog;
    QTabWidget *pages = d.PageCtrlOpzioni;
    // Only three pages are tabs; the general, saving and scheduling pages exist as members but are
    // not among them.
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(VisibleTabs(d), QStringList({"Visualizza", "Percorsi", "Aggiornamenti"}));
    // The keys that turn the pages go round the three, both ways.
    const QList<QWidget *> shown{d.TbVisualizza, d.TbPercorsi, d.TbAggiornamenti};
    const QList<QWidget *> hidden{d.TbGenerali, d.TbSalvataggio, d.TbGantt, d.GBoxMostra, d.lblLavori, d.DirEditLavori,
                                  d.lblSave, d.DirEditSave, d.lblBackup, d.DirEditBackup, d.lblMedia, d.DirEditMedia,
                                  d.lblFasi, d.DirEditFasi};
    // Starting on Visualizza (index 0), turn n lands on shown[n % 3]: turns 1, 2, 3 give indices
    // 1, 2, 0, and six turns go round twice.
    for (int turn = 1; turn <= 6; ++turn) {
        QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(pages->currentWidget(), shown[turn % 3]) << "turn " << turn;
        for (QWidget *part : hidden)
            EXPECT_FALSE(part->isVisible()) << part->objectName().toStdString() << " turn " << turn;
    }
    // After six turns the current page is shown[0]; going back gives indices 2, 1, 0 for turns 1,
    // 2, 3.
    for (int turn = 1; turn <= 3; ++turn) {
        QTest::keyClick(pages, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(pages->currentWidget(), shown[(3 - turn) % 3]) << "back " << turn;
    }
    // Tab walks only the controls the user sees, on each page.
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    for (QWidget *page : shown) {
        pages->setCurrentWidget(page);
        d.btnOk->setFocus();
        // Thirty Tab presses from OK on each page must never land on a hidden control. Focus is
        // asserted non-null because the next line dereferences it.
        for (int step = 0; step < 30; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            ASSERT_TRUE(focus);
            EXPECT_TRUE(focus->isVisible()) << focus->metaObject()->className();
        }
    }
    // Hidden, the pages' controls keep the states of the form: only those
    // disabled there are off.
    QStringList off;
    // findChildren reaches the boxes on the hidden pages too, so this covers every check box of
    // the dialog.
    for (QCheckBox *box : d.findChildren<QCheckBox *>()) {
        if (!box->isEnabled())
            off << box->text();
    }
    off.sort();
    EXPECT_EQ(off, QStringList({"Controllo formale prima del salvataggio", "Informazioni sulle celle",
                                "Mostra l'area di lavoro", "Salva le impostazioni nel documento",
                                "Scorpora l'utile d'impresa"}));
}

TEST_F(OptionsTest, ShowingPlacesTheGeneralPagesHelpPictures)
{
    const auto dialog = Open();
    TdlgOptions &d = *dialog;
    // The help pictures' places are measured from the current geometry of the boxes they sit
    // beside.
    const QRect scorpora = d.ChBoxScorporaUI->geometry(), testo = d.CkBoxStampaTestoAggiuntivoCorpi->geometry();
    // The Analisi picture starts at the right edge of its box, 63 pixels down. The Esecuzione
    // picture starts 2 pixels past its box's right edge, 170 pixels down.
    EXPECT_EQ(d.imgHelpOptionAnalisi->pos(), QPoint(scorpora.x() + scorpora.width(), 63));
    EXPECT_EQ(d.imgHelpOptionEsecuzione->pos(), QPoint(testo.x() + testo.width() + 2, 170));
    for (const QLabel *help : {d.imgHelpOptionAnalisi, d.imgHelpOptionEsecuzione}) {
        EXPECT_FALSE(help->toolTip().isEmpty());
        EXPECT_FALSE(help->pixmap().isNull());
        // Beside its box, inside the group's frame.
        EXPECT_LE(help->geometry().right(), d.GBoxOpzioni->width() - 6);
    }
    // Each section title must be bold at 8 points.
    for (const QLabel *title : {d.LabelGenerali, d.LabelAnalisi, d.LabelProgettazione, d.LabelEsecuzione}) {
        EXPECT_TRUE(title->font().bold()) << title->text().toStdString();
        EXPECT_EQ(title->font().pointSize(), 8);
    }
}
