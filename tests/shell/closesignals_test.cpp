// A SIGTERM or SIGHUP while the program shows a dialog: the dialog closes
// as its cancel would, so does every dialog that comes up after it, and the
// main window closes as its close button closes it. The dialogs here are
// the real message boxes; the signals are sent to this test program.

#include "closesignals.h"
#include "global.h"
#include "inifile.h"
#include "settingsfile.h"
#include "splashscreen.h"
#include "umain.h"
#include "windowfixture.h"
#include "workfolders.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <unistd.h>

namespace {

// The message boxes that come up, each closed by the test after a while
// when nothing else has closed it (so that a test fails instead of hanging).
class MessageWatch : public QObject {
public:
    // shown runs once the box is up and waits for its answer.
    explicit MessageWatch(std::function<void()> shown = {}) : m_shown(std::move(shown))
    {
        qApp->installEventFilter(this);
    }

    QStringList texts;
    int leftUp = 0; // boxes that only the test closed

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (!box || event->type() != QEvent::Show)
            return false;
        texts.append(box->text());
        QTimer::singleShot(5000, box, [this, box] {
            ++leftUp;
            box->reject();
        });
        if (m_shown)
            QTimer::singleShot(0, this, m_shown);
        return false;
    }

private:
    std::function<void()> m_shown;
};

class CloseSignalsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(ShowWindow({0, 0, 1600, 1000}, Declined));
        closeSignals.SetClose([this] { window->close(); });
    }

    static void Terminate() { ::kill(::getpid(), SIGTERM); }

    CloseSignals closeSignals;
};

// The message of a list that cannot be opened is up: the signal closes it,
// and the window closes as its close button closes it.
TEST_F(CloseSignalsTest, AMessageUpClosesAndSoDoesTheWindow)
{
    const QString bad = data.filePath("rotto.elbz");
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no price list at all");
    }
    QString work;
    MessageWatch watch([&] {
        work = window->WorkFolderHeld ? window->WorkFolderHeld->Path() : QString();
        Terminate();
    });
    window->OpenChosenFile(bad);
    ASSERT_EQ(watch.texts.size(), 1);
    EXPECT_TRUE(watch.texts[0].contains(QString("Il file %1 non è un prezzario valido.").arg(bad)));
    EXPECT_EQ(watch.leftUp, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    ASSERT_FALSE(work.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_TRUE(SettingsText().contains("[INTERFACCIA]\nSfondo=0\nStyle=1\nColor=1\n"));
    EXPECT_TRUE(CloseSignals::Asked());
}

// A message that the closing itself shows after the signal (here: a work
// folder left behind) is closed too, and the closing goes to its end.
TEST_F(CloseSignalsTest, MessagesOfTheClosingDoNotHoldItUp)
{
    window->WorkFolderHeld = WorkFolder::Claim(WorkBase(), "TRF");
    const QString work = window->WorkFolderHeld->Path();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), work + ".prev"));
    window->OpenedFile = "/prezzari/x.trf";
    MessageWatch watch;
    Terminate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    EXPECT_EQ(watch.texts, QStringList{"Impossibile eliminare del tutto la cartella di lavoro " + work + "."});
    EXPECT_EQ(watch.leftUp, 0);
    EXPECT_TRUE(SettingsText().contains("[RECENTI]\n01=/prezzari/x.trf\n"));
    EXPECT_FALSE(QFileInfo::exists(work));
}

// The splash screen ends at its next step once a signal has come, without
// applying the data archives: they wait for the next start.
TEST(CloseSignalsSplash, TheSplashEndsAtItsNextStep)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GlobalStartup(dir.filePath("librenza"));
    ASSERT_TRUE(QDir().mkpath(ScDataPath + "update"));
    {
        QFile archive(ScDataPath + "update/Prezzari.zip");
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    }
    CloseSignals closeSignals;
    TSplashScreen splash;
    splash.TimeScale = 1; // about five seconds at the program's pace
    QTimer::singleShot(100, [] { ::kill(::getpid(), SIGTERM); });
    QTimer::singleShot(20000, &splash, [&splash] { splash.done(99); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(splash.exec(), QDialog::Rejected);
    EXPECT_LT(clock.elapsed(), 2500); // a generous bound: the splash lasts about five seconds
    EXPECT_TRUE(QFile::exists(ScDataPath + "update/Prezzari.zip"));
}

} // namespace
