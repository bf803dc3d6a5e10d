// The update check as the main window runs it: at the first showing when
// it is due, and from the options dialog's "Aggiorna adesso".

#include "apperror.h"
#include "clickpanel.h"
#include "extend.h"
#include "fakelauncher.h"
#include "fakenotifier.h"
#include "generalupd.h"
#include "httpget.h"
#include "global.h"
#include "httpserver.h"
#include "settingsfile.h"
#include "inifile.h"
#include "umain.h"
#include "uoptions.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QFile>
#include <QScopedValueRollback>
#include <QTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class UpdateFlowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        ASSERT_TRUE(server.Listening());
        TFrmAvvio::Now = [] { return QDateTime(QDate(2026, 12, 13), QTime(10, 0)); };
        TFrmAvvio::WorkArea = [] { return QRect(0, 0, 1600, 1100); };
        AItemUpdate.fill(false);
        lActivateCerca = false;
        Last_Obj = 0;
        server.Set("/", {200, "<html></html>"});
        ASSERT_NO_FATAL_FAILURE(MakeUpdater());
    }
    // The updater that an accepted update starts.
    static void MakeUpdater()
    {
        QFile updater(ScDataPath + "MarbenoUpd");
        ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
        ASSERT_TRUE(updater.setPermissions(updater.permissions() | QFile::ExeOwner));
    }
    void TearDown() override
    {
        TFrmAvvio::ShowOptions = nullptr;
        MainWindowFixture::TearDown();
    }

    void WriteSettings(const QByteArray &update, const QByteArray &offer)
    {
        server.Set("/updprg/index.php", {200, offer});
        QFile file(ScDataPath + "Librenza.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[AGGIORNAMENTO]\nUpdate=" + update + "\nNotifica=1\nFrequenza=1\nServizio=" + server.Url().toUtf8()
                   + "\nSonda=" + server.Url().toUtf8() + "\n");
    }
    QByteArray StoredUpdate() const
    {
        return IniFile(ScDataPath + "Librenza.ini").ReadString("AGGIORNAMENTO", "Update", "<none>");
    }
    // The window made and shown as the program does, with the real update
    // check; back once the first showing is over or has closed the window.
    void Start(std::function<QString(bool, int, int)> check = AggiornaApp)
    {
        window = std::make_unique<TFrmAvvio>();
        window->AggiornaApp = std::move(check);
        bool done = false;
        QObject::connect(window.get(), &TFrmAvvio::FirstShowDone, [&done] { done = true; });
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return done || !window->isVisible(); }, 10000));
    }

    // Runs act once, inside the update check's wait: as soon as the service
    // has been asked (a fixed delay may run out before the wait begins on a
    // busy machine).
    void WhenTheCheckWaits(std::function<void()> act)
    {
        server.requests.clear();
        poll = std::make_unique<QTimer>();
        poll->setInterval(10);
        QObject::connect(poll.get(), &QTimer::timeout, [this, act = std::move(act)] {
            for (const QByteArray &request : server.requests) {
                if (request.contains("/updprg/index.php")) {
                    poll->stop();
                    act();
                    return;
                }
            }
        });
        poll->start();
    }
    std::unique_ptr<QTimer> poll;

    TestHttpServer server;
    FakeNotifier notifier;
    FakeLauncher launcher;
};

TEST_F(UpdateFlowTest, DueAtStartNewVersionRefused)
{
    WriteSettings("10/03/2024", R"({"error":"","versione":"8.0.10"})");
    notifier.answers = {0}; // "Non aggiornare"
    Start();
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_TRUE(notifier.shown[0].text.startsWith("È stata rilasciata una nuova versione di Librenza!"));
    EXPECT_EQ(StoredUpdate(), "11/03/2024");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->MnuEsciExTag, 0);
    EXPECT_TRUE(launcher.started.isEmpty());
}

TEST_F(UpdateFlowTest, DueAtStartNewVersionAcceptedClosesAndStartsTheUpdater)
{
    WriteSettings("10/03/2024", R"({"versione":"9.0.0"})");
    notifier.answers = {1}; // "Aggiorna adesso"
    Start();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->MnuEsciExTag, 1);
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, ScDataPath + "MarbenoUpd");
    EXPECT_EQ(StoredUpdate(), "10/03/2024");
}

// An updater that passed the check but that the system still would not
// start when the program closes (not a program after all, or gone since)
// is told: the closing never passes over it in silence.
TEST_F(UpdateFlowTest, AnUpdaterThatFailsToStartAtTheCloseIsTold)
{
    WriteSettings("10/03/2024", R"({"versione":"9.0.0"})");
    notifier.answers = {1}; // "Aggiorna adesso"
    launcher.result = false;
    Start();
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(launcher.started.size(), 1);
    ASSERT_EQ(notifier.shown.size(), 2);
    EXPECT_EQ(notifier.shown[1].text, "Impossibile avviare il programma di aggiornamento " + ScDataPath
                                          + "MarbenoUpd: l'aggiornamento non può essere eseguito.");
}

// An updater removed after the update was accepted, before the window
// closes, is not passed over either: the closing tells it.
TEST_F(UpdateFlowTest, AnUpdaterGoneByTheCloseIsTold)
{
    WriteSettings("13/12/2026", {}); // no check due at start
    Start();
    ASSERT_TRUE(window->isVisible());
    window->MnuEsciExTag = 1; // the update accepted, its updater there
    ASSERT_TRUE(QFile::remove(ScDataPath + "MarbenoUpd"));
    window->close();
    EXPECT_TRUE(launcher.started.isEmpty());
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].kind, FakeNotifier::Kind::Warning);
    EXPECT_EQ(notifier.shown[0].text, "Impossibile avviare il programma di aggiornamento " + ScDataPath
                                          + "MarbenoUpd: l'aggiornamento non può essere eseguito.");
}

// An update accepted with no updater beside the program, or with one that
// cannot be started, has nothing to start: the user is told, and the
// program stays open, at start as from the options.
TEST_F(UpdateFlowTest, AcceptedWithoutAnUpdaterTellsAndStaysOpen)
{
    const QString updater = ScDataPath + "MarbenoUpd";
    struct Case {
        const char *what;
        std::function<void()> make;
        QString told;
    };
    const Case cases[] = {
        {"none", [&] { ASSERT_TRUE(QFile::remove(updater)); },
         "Impossibile trovare il programma di aggiornamento nella cartella del programma: l'aggiornamento non può "
         "essere eseguito."},
        {"one without its run bit",
         [&] { ASSERT_TRUE(QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner)); },
         "Impossibile avviare il programma di aggiornamento " + updater
             + ": l'aggiornamento non può essere eseguito."},
        {"a folder in its place",
         [&] { ASSERT_TRUE(QFile::remove(updater) && QDir().mkpath(updater)); },
         "Impossibile avviare il programma di aggiornamento " + updater
             + ": l'aggiornamento non può essere eseguito."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(MakeUpdater());
        ASSERT_NO_FATAL_FAILURE(c.make());
        WriteSettings("10/03/2024", R"({"versione":"9.0.0"})");
        notifier.shown.clear();
        notifier.answers = {1}; // "Aggiorna adesso"
        Start();
        EXPECT_TRUE(window->isVisible()); // the start went on
        ASSERT_EQ(notifier.shown.size(), 2);
        EXPECT_EQ(notifier.shown[1].kind, FakeNotifier::Kind::Warning);
        EXPECT_EQ(notifier.shown[1].text, c.told);

        notifier.shown.clear();
        TFrmAvvio::ShowOptions = [](TdlgOptions &dialog) {
            dialog.btnAggiornaTag = 1;
            dialog.CBoxNotifica->setCurrentIndex(0); // no question
        };
        window->pnlBtnOpzioniClick();
        ASSERT_EQ(notifier.shown.size(), 1);
        EXPECT_EQ(notifier.shown[0].text, c.told);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->MnuEsciExTag, 0);
        EXPECT_TRUE(launcher.started.isEmpty());
        TFrmAvvio::ShowOptions = nullptr;
        window->close();
        window.reset();
        QDir(updater).removeRecursively();
        QFile::remove(updater);
    }
}

TEST_F(UpdateFlowTest, AtStartOnlyAFailureIsShown)
{
    struct Case {
        const char *name;
        QByteArray update;
        QByteArray offer;
        int shown;
    };
    const Case cases[] = {
        {"not due", "13/12/2026", R"({"versione":"9.0.0"})", 0},
        {"latest already", "10/03/2024", R"({"versione":"8.0.03"})", 0},
        {"error reply", "10/03/2024", R"({"error":"Manutenzione"})", 0},
        {"not JSON", "10/03/2024", "<html>", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.update, c.offer);
        notifier.shown.clear();
        Start();
        ASSERT_EQ(notifier.shown.size(), c.shown);
        if (c.shown) {
            EXPECT_EQ(notifier.shown[0].kind, FakeNotifier::Kind::Warning);
        }
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(StoredUpdate(), c.update);
        window->close();
    }
}

TEST_F(UpdateFlowTest, OptionsCommand)
{
    WriteSettings("13/12/2026", {});
    struct Case {
        const char *name;
        int notice;
        QString result; // what the check gives; "!" raises
        bool message;   // shown in a message box
        bool closes;
    };
    const Case cases[] = {
        {"refused", 1, UpdTexts::NonAggiornare, false, false},
        {"no connection", 0, UpdTexts::Connessione, true, false},
        {"latest already", 1, UpdTexts::UltimaVersione(), true, false},
        {"service failure", 1, "!", true, false},
        {"accepted", 0, "", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<std::tuple<bool, int, int>> checks;
        Start([&checks, &c](bool ask, int slot, int postpone) {
            checks.append({ask, slot, postpone});
            if (c.result == "!")
                throw AppError("Verifica degli aggiornamenti non riuscita: il server ha risposto con il codice 500.");
            return c.result;
        });
        checks.clear();
        notifier.shown.clear();
        bool bookShown = false, onItemPage = false;
        TFrmAvvio::ShowOptions = [&](TdlgOptions &dialog) {
            bookShown = window->pnlBoock->isVisible() && window->pnlAvvio->maximumWidth() == 0;
            onItemPage = dialog.PageCtrlOpzioni->currentWidget() == dialog.TbVisualizza;
            window->Tag = 4; // this copy's work folder, as after an opening
            dialog.show();
            QSignalSpy answered(&dialog, &TdlgOptions::probeAnswered);
            if (!dialog.ProbeAnswered()) {
                ASSERT_TRUE(answered.wait(5000));
            }
            dialog.CBoxNotifica->setCurrentIndex(c.notice);
            QTest::mouseClick(dialog.btnAggiorna, Qt::LeftButton);
        };
        window->pnlBtnOpzioni->OnClick();
        EXPECT_TRUE(bookShown);
        EXPECT_TRUE(onItemPage);
        ASSERT_EQ(checks.size(), 1);
        EXPECT_EQ(checks[0], std::make_tuple(c.notice != 0, 4, 0));
        ASSERT_EQ(notifier.shown.size(), c.message ? 1 : 0);
        if (c.message && c.result != "!") {
            EXPECT_EQ(notifier.shown[0].text, c.result);
        }
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_EQ(launcher.started.size(), c.closes ? 1 : 0);
        window->close();
    }

    // Closed by "Ok": no check.
    int checks = 0;
    Start([&checks](bool, int, int) { return ++checks, QString(); });
    TFrmAvvio::ShowOptions = [](TdlgOptions &dialog) { dialog.btnOk->click(); };
    window->pnlBtnOpzioniClick();
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(window->isVisible());
}

// A close asked for while the update check waits for the service (the
// title bar's close button still answers then) closes the window at once:
// the wait ends with it and nothing more is shown. The rest of the user's
// input is held back meanwhile.
TEST_F(UpdateFlowTest, ACloseDuringTheWaitClosesAtOnce)
{
    const QScopedValueRollback<std::chrono::milliseconds> limit(HttpTimeLimit, std::chrono::seconds(10));
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "at start" : "from the options");
        WriteSettings(atStart ? "10/03/2024" : "13/12/2026", {});
        server.Set("/updprg/index.php", {200, {}, true}); // no answer ever comes
        notifier.shown.clear();
        bool heldBack = false;
        QElapsedTimer sinceClose;
        // Once the service is asked: a click on "Apri", then on the close button.
        const auto closeSoon = [&] {
            WhenTheCheckWaits([&] {
                // Clicks as the window system gives them, through the window.
                const auto click = [&](QWidget *widget) {
                    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                                      widget->mapTo(window.get(), widget->rect().center()));
                };
                click(window->pnlBtnApri);
                heldBack = window->CurrentItem == 1;
                sinceClose.start();
                click(window->pnlBtnTitleRight05);
            });
        };
        if (atStart)
            closeSoon();
        Start();
        if (!atStart) {
            TFrmAvvio::ShowOptions = [&closeSoon](TdlgOptions &dialog) {
                dialog.show();
                QSignalSpy answered(&dialog, &TdlgOptions::probeAnswered);
                if (!dialog.ProbeAnswered()) {
                    ASSERT_TRUE(answered.wait(5000));
                }
                QTest::mouseClick(dialog.btnAggiorna, Qt::LeftButton);
                closeSoon();
            };
            window->pnlBtnOpzioni->OnClick();
        }
        ASSERT_TRUE(sinceClose.isValid());
        EXPECT_LT(sinceClose.elapsed(), 5000); // not the time limit
        EXPECT_TRUE(heldBack);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(notifier.shown.isEmpty());
        EXPECT_TRUE(SettingsText().contains("[INTERFACCIA]")); // closed as the close button does
        TFrmAvvio::ShowOptions = nullptr;
    }
}

// A message that comes up while the update check waits (here: closed then,
// the settings cannot be saved) is a window of its own: it takes the
// user's click, where the windows behind it hold theirs back.
TEST_F(UpdateFlowTest, AMessageDuringTheWaitTakesTheUsersClick)
{
    // Shows each warning as a box and clicks its button as the user would.
    class ClickingNotifier : public FakeNotifier {
    public:
        void Warning(const QString &title, const QString &text) override
        {
            FakeNotifier::Warning(title, text);
            QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok);
            box.show();
            QAbstractButton *ok = box.button(QMessageBox::Ok);
            QTest::mouseClick(box.windowHandle(), Qt::LeftButton, {}, ok->mapTo(&box, ok->rect().center()));
            answered.append(box.clickedButton() == ok);
        }
        QList<bool> answered;
    };
    const QScopedValueRollback<std::chrono::milliseconds> limit(HttpTimeLimit, std::chrono::seconds(10));
    WriteSettings("10/03/2024", {});
    server.Set("/updprg/index.php", {200, {}, true}); // no answer ever comes
    ClickingNotifier clicking;
    WhenTheCheckWaits([&] {
        // The settings file turns into a folder: closing cannot save them.
        const QString ini = ScDataPath + "Librenza.ini";
        ASSERT_TRUE(QFile::remove(ini));
        ASSERT_TRUE(QDir().mkdir(ini));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          window->pnlBtnTitleRight05->mapTo(window.get(), window->pnlBtnTitleRight05->rect().center()));
    });
    Start();
    EXPECT_FALSE(window->isVisible());
    ASSERT_FALSE(clicking.shown.isEmpty());
    EXPECT_TRUE(clicking.shown[0].text.contains("le impostazioni non saranno salvate."))
        << clicking.shown[0].text.toStdString();
    EXPECT_EQ(clicking.answered, QList<bool>(clicking.shown.size(), true));
}

} // namespace
