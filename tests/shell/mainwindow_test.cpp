#include "clickpanel.h"
#include "dataarchives.h"
#include "extend.h"
#include "filelock.h"
#include "inifile.h"
#include "fakenotifier.h"
#include "global.h"
#include "looks.h"
#include "qtprint.h"
#include "settings.h"
#include "settingsfile.h"
#include "tboock.h"
#include "umain.h"
#include "windowfixture.h"
#include "zipfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The window system's move and resize, faked while the object lives: the
// edges handed over to it (none: a move), and whether it takes them.
struct SystemMoves {
    QList<Qt::Edges> handedOver;
    bool takes = false;
    const QScopedValueRollback<std::function<bool(QWindow *, Qt::Edges)>> hook{
        TFrmAvvio::SystemMoveResize, [this](QWindow *, Qt::Edges edges) {
            handedOver.append(edges);
            return takes;
        }};
};

class MainWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        AItemUpdate.fill(false);
        lActivateCerca = false;
        Last_Obj = 0;
    }

    // A window made and shown as the program does, at a fixed time of day
    // on a screen of the given size.
    void Start(QSize screen = {1600, 1100}, QTime time = QTime(10, 0))
    {
        TFrmAvvio::Now = [time] { return QDateTime(QDate(2026, 12, 13), time); };
        TFrmAvvio::WorkArea = [screen] { return QRect(QPoint(0, 0), screen); };
        window = std::make_unique<TFrmAvvio>();
        window->AggiornaApp = [this](bool, int, int) {
            ++updateChecks;
            return QStringLiteral("Non aggiornare adesso");
        };
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QColor PixelAt(QWidget *widget, QPoint at = {5, 5})
    {
        return widget->grab().toImage().pixelColor(at);
    }

    int updateChecks = 0;
};

TEST_F(MainWindowTest, FirstStartWithoutSettings)
{
    Start();
    EXPECT_EQ(Sfondo, 0);
    EXPECT_EQ(StyleOffice, 1);
    EXPECT_EQ(ColorOffice, 1);
    EXPECT_EQ(nMostraVoce, 1);
    EXPECT_EQ(nMostraRighe, 3);
    EXPECT_EQ(nMostraRigheCome, 1);
    EXPECT_EQ(nCodificaVoci, 1);
    EXPECT_EQ(cPathTariffe, UnderDocuments("/Calvenara/Tariffe/OOPP"));
    EXPECT_EQ(window->lbBtnSoftware->text(), "New");
    EXPECT_EQ(window->lblBenvenuto->text(), "Buongiorno");
    EXPECT_EQ(window->CurrentItem, 1);
    EXPECT_EQ(updateChecks, 1); // "Update" defaults to yesterday: the check is due
    window->close();
    EXPECT_EQ(SettingsText(), "[AGGIORNAMENTO]\nModulo=7\nFile=\n\n[INTERFACCIA]\nSfondo=0\nStyle=1\nColor=1\n");
}

TEST_F(MainWindowTest, GarbageSettingsGiveTheDefaults)
{
    QFile file(ScDataPath + "Librenza.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[interfaccia]\nstyle=tre\ncolor=99\n[ATTRIBUTI VOCE]\nMostraRighe=\n");
    file.close();
    Start();
    EXPECT_EQ(StyleOffice, 1);
    EXPECT_EQ(ColorOffice, 99); // read as it stands; the looks clamp it
    EXPECT_EQ(nMostraRighe, 3);
    EXPECT_EQ(PixelAt(window->pnlAvvio, {70, 600}), RibbonColor(7, 1));
}

TEST_F(MainWindowTest, ClosingRecordsTheFileAndRemovesTheWorkFolder)
{
    Start();
    window->WorkFolderHeld = WorkFolder::Claim(WorkBase(), "TRF");
    window->Tag = window->WorkFolderHeld->Number();
    const QString work = window->WorkFolderHeld->Path();
    QFile(work + "/Tariffa.trf").open(QIODevice::WriteOnly);
    window->OpenedFile = "/prezzari/LAZIO 2023.trf";
    window->close();
    EXPECT_FALSE(QDir(work).exists());
    EXPECT_TRUE(SettingsText().contains("[RECENTI]\n01=/prezzari/LAZIO 2023.trf\n"));
    EXPECT_FALSE(window->BookFrame->Db.IsOpen());
}

// A work folder that cannot be deleted whole (here its aside folder is a
// link, which is never followed) is told, and the closing goes on.
TEST_F(MainWindowTest, AWorkFolderLeftBehindIsToldAndTheClosingGoesOn)
{
    Start();
    FakeNotifier notifier;
    window->WorkFolderHeld = WorkFolder::Claim(WorkBase(), "TRF");
    const QString work = window->WorkFolderHeld->Path();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), work + ".prev"));
    window->OpenedFile = "/prezzari/x.trf";
    window->close();
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].kind, FakeNotifier::Kind::Warning);
    EXPECT_EQ(notifier.shown[0].text, "Impossibile eliminare del tutto la cartella di lavoro " + work + ".");
    EXPECT_TRUE(SettingsText().contains("[RECENTI]\n01=/prezzari/x.trf\n"));
    EXPECT_FALSE(window->BookFrame->Db.IsOpen());
    EXPECT_TRUE(QFileInfo(elsewhere.path()).isDir()); // what the link leads to is left alone
}

// A settings lock that another machine left a while ago (its copy died
// there) holds up no write: closing takes it over, writes the look and the
// recent list, and leaves no lock behind.
TEST_F(MainWindowTest, ClosingTakesOverALockAnotherMachineLeft)
{
    Start();
    const QString lock = ScDataPath + "Librenza.ini.lock";
    {
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("4242\nlibrenza\naltro-pc\n");
    }
    const struct timespec minuteAgo[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(lock).constData(), minuteAgo, 0), 0);
    window->OpenedFile = "/prezzari/x.trf";
    window->close();
    EXPECT_FALSE(QFileInfo::exists(lock));
    const IniFile ini(SettingsPath());
    EXPECT_EQ(ini.ReadString("RECENTI", "01", ""), "/prezzari/x.trf");
    EXPECT_EQ(ini.ReadString("INTERFACCIA", "Style", ""), "1");
}

TEST_F(MainWindowTest, UnwritableSettingsDoNotStopTheClosing)
{
    Start();
    FakeNotifier notifier;
    window->WorkFolderHeld = WorkFolder::Claim(WorkBase(), "TRF");
    const QString work = window->WorkFolderHeld->Path();
    window->OpenedFile = "/prezzari/x.trf";
    // The settings file cannot be written: a folder stands in its place.
    QFile::remove(ScDataPath + "Librenza.ini");
    ASSERT_TRUE(QDir().mkpath(ScDataPath + "Librenza.ini"));
    window->close();
    EXPECT_FALSE(QDir(work).exists());
    EXPECT_EQ(notifier.shown.size(), 1);
}

// A settings file that cannot be written (a folder in its place, as when
// the data folder cannot be written to) does not stop the start: the user
// is told once that settings will not be saved, and the program works.
TEST_F(MainWindowTest, SettingsThatCannotBeWrittenAreToldOnce)
{
    ASSERT_TRUE(QDir().mkpath(ScDataPath + "Librenza.ini"));
    FakeNotifier notifier;
    Start();
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_TRUE(notifier.shown[0].text.contains("il file delle impostazioni: " + ScDataPath + "Librenza.ini"));
    EXPECT_TRUE(notifier.shown[0].text.endsWith("le impostazioni non saranno salvate."));
    EXPECT_TRUE(window->isVisible());
    QTest::mouseClick(window->pnlBtnApri, Qt::LeftButton);
    EXPECT_EQ(window->CurrentItem, 2);
    window->close();
    EXPECT_EQ(notifier.shown.size(), 1);
}

// A data archive that cannot be applied is told once, set aside, and the
// start goes on; the next start does not meet it again.
TEST_F(MainWindowTest, AFailedDataArchiveIsToldAndSetAside)
{
    const QString update = ScDataPath + "update/";
    ASSERT_TRUE(QDir().mkpath(update));
    ASSERT_TRUE(WriteZip(update + "Prezzari.zip", {{"x.txt", "ics"}}));
    QFile list(update + "ListaPrezzari.txt");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("x.txt;SCRootPath+Nuova+Slash+Sotto\n");
    list.close();
    // A file in the way of the folder the list names.
    const QString root = ArchiveRoot(ScDataPath, "Prezzari");
    ASSERT_TRUE(QDir().mkpath(root));
    QFile inTheWay(root + "Nuova");
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    TFrmAvvio::ShowSplash = true;
    TFrmAvvio::SplashTimeScale = 0;
    FakeNotifier notifier;
    Start();
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_TRUE(notifier.shown[0].text.startsWith("Impossibile creare la directory:\r\nNuova/Sotto"));
    EXPECT_TRUE(notifier.shown[0].text.contains("messo da parte come Prezzari.zip.non-applicato"));
    EXPECT_TRUE(window->isVisible());
    window->close();
    window.reset();

    Start();
    EXPECT_EQ(notifier.shown.size(), 1);
    EXPECT_TRUE(QFile::exists(update + "Prezzari.zip.non-applicato"));
    TFrmAvvio::ShowSplash = false;
    TFrmAvvio::SplashTimeScale = 1;
}

// No message waits for its OK while this copy holds a lock that another
// copy may need: the settings' lock (a settings file that cannot be
// written, told as the window shows) or the data archives' (an archive
// that cannot be applied).
TEST_F(MainWindowTest, NoLockIsHeldWhileAMessageIsUp)
{
    class LockWatch : public FakeNotifier {
    public:
        void Warning(const QString &title, const QString &text) override
        {
            FileLock archives(ScDataPath + "update.lock");
            if (QFileInfo::exists(SettingsPath() + ".lock") || archives.Lock() != FileLock::Outcome::Held)
                heldWhile.append(text);
            FakeNotifier::Warning(title, text);
        }
        QStringList heldWhile;
    };
    ASSERT_TRUE(QDir().mkpath(ScDataPath + "update"));
    QFile broken(ScDataPath + "update/Prezzari.zip");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no zip archive at all");
    broken.close();
    ASSERT_TRUE(QDir().mkpath(ScDataPath + "Librenza.ini"));
    const QScopedValueRollback<bool> splash(TFrmAvvio::ShowSplash, true);
    const QScopedValueRollback<double> pace(TFrmAvvio::SplashTimeScale, 0);
    LockWatch notifier;
    Start();
    window->close();
    EXPECT_EQ(notifier.shown.size(), 2);
    EXPECT_EQ(notifier.heldWhile, QStringList());
}

TEST_F(MainWindowTest, PagesAndTheSideMenu)
{
    Start();
    struct Step {
        const char *name;
        void (TFrmAvvio::*click)();
        int current;
        const char *tab;
    };
    const Step steps[] = {
        {"Apri", &TFrmAvvio::pnlBtnApriClick, 2, "Apri"},
        {"Account", &TFrmAvvio::pnlBtnAccountClick, 4, "Account"},
        {"Feedback", &TFrmAvvio::pnlBtnFeedbackClick, 5, "Feedback"},
        {"Feedback again", &TFrmAvvio::pnlBtnFeedbackClick, 5, "Feedback"},
        {"Home", &TFrmAvvio::pnlBtnHomeClick, 1, "Buongiorno"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        (window.get()->*step.click)();
        EXPECT_EQ(window->CurrentItem, step.current);
        EXPECT_EQ(window->lblBenvenuto->text(), step.tab);
        EXPECT_TRUE(window->pnlTab->isVisible());
    }
    EXPECT_TRUE(AItemUpdate[1] && AItemUpdate[2] && AItemUpdate[5]);

    // "Visualizza": the book page, the menu collapsed, the tab hidden; the
    // current item stays the page shown before.
    window->pnlBtnViewClick();
    EXPECT_TRUE(window->pnlBoock->isVisible());
    EXPECT_FALSE(window->pnlTab->isVisible());
    EXPECT_EQ(window->pnlAvvio->maximumWidth(), 0);
    EXPECT_TRUE(window->pnlbtnFILE->isVisible());
    EXPECT_EQ(window->CurrentItem, 1);
    EXPECT_FALSE(lActivateCerca); // no list opened: the book is not activated

    // "FILE" opens the menu again over the page shown before.
    window->pnlbtnFILEClick();
    EXPECT_EQ(window->pnlAvvio->maximumWidth(), 140);
    EXPECT_TRUE(window->pnlHome->isVisible());
    EXPECT_EQ(window->lblBenvenuto->text(), "Buongiorno");
}

TEST_F(MainWindowTest, EscSteps)
{
    Start();
    QWidget findDialog;
    dlgTrova = &findDialog;
    struct Case {
        const char *name;
        bool menuOpen;
        int bookTag;
        bool findVisible;
        // after Esc:
        bool menuOpenAfter;
        int bookTagAfter;
        bool findVisibleAfter;
    };
    const Case cases[] = {
        {"menu open: the book page (laid out first)", true, 0, false, false, BookCmdRelayout, false},
        {"search running: cancelled", false, BookStateSearching, true, false, BookStateSearchCancelled, true},
        {"find dialog shown: hidden", false, 0, true, false, 0, false},
        {"otherwise: the menu opens", false, 0, false, true, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.menuOpen != (window->pnlAvvio->maximumWidth() > 1))
            window->pnlbtnFILEClick();
        window->BookFrame->Tag = c.bookTag;
        findDialog.setVisible(c.findVisible);
        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_EQ(window->pnlAvvio->maximumWidth() > 1, c.menuOpenAfter);
        EXPECT_EQ(window->BookFrame->Tag, c.bookTagAfter);
        EXPECT_EQ(findDialog.isVisible(), c.findVisibleAfter);
        EXPECT_FALSE(window->EscBusy);
    }
    dlgTrova = nullptr;
}

TEST_F(MainWindowTest, ColourSchemesAndStyles)
{
    Start();
    for (int scheme = 1; scheme <= 7; ++scheme) {
        for (int style = 1; style <= 3; ++style) {
            SCOPED_TRACE(testing::Message() << "scheme " << scheme << " style " << style);
            ColorOffice = scheme;
            StyleOffice = style;
            window->AvvioRepaint(1);
            window->pnlBtnApriClick();
            EXPECT_EQ(PixelAt(window->pnlAvvio, {70, 600}), RibbonColor(scheme, 1));  // the menu
            EXPECT_EQ(PixelAt(window->pnlBtnApri, {3, 3}), RibbonColor(scheme, 1));    // the current item at rest
            EXPECT_EQ(PixelAt(window->pnlMain, {400, 300}), OfficeColor(style, 1));    // the page's ground
            // The title grows with the style; its buttons keep their size,
            // and only their pictures' spacing follows the style.
            EXPECT_EQ(window->pnlTitle->height(), style == 1 ? 26 : style == 2 ? 30 : 32);
            for (ClickPanel *button :
                 {window->pnlBtnTitleRight03, window->pnlBtnTitleRight04, window->pnlBtnTitleRight05}) {
                EXPECT_EQ(button->size(), QSize(44, 24));
                const int spacing = style == 1 ? 4 : style == 2 ? 6 : 7;
                EXPECT_EQ(button->layout()->contentsMargins(), QMargins(spacing, spacing, spacing, spacing));
            }
            window->pnlBtnHomeClick();
        }
    }
}

TEST_F(MainWindowTest, PlacementAndMaximise)
{
    struct Case {
        QSize screen;
        bool maximised;
        QRect bounds;
    };
    const Case cases[] = {
        {{1280, 1200}, true, {0, 0, 1280, 1200}},
        {{1600, 1024}, true, {0, 0, 1600, 1024}},
        {{1281, 1025}, false, {160, 77, 961, 871}},
    };
    for (const Case &c : cases) {
        const Placement p = InitialPlacement(c.screen);
        EXPECT_EQ(p.maximised, c.maximised) << c.screen.width();
        if (!c.maximised) {
            EXPECT_EQ(p.bounds, c.bounds);
        }
    }

    // Maximising covers the work area where it lies; restoring comes back
    // within it.
    Start({1600, 1100});
    TFrmAvvio::WorkArea = [] { return QRect(100, 30, 1500, 1000); };
    window->setGeometry(1200, 700, 900, 700);
    window->SetWindowArea();
    EXPECT_EQ(window->geometry(), QRect(100, 30, 1500, 1000));
    EXPECT_TRUE(window->Maximised);
    EXPECT_TRUE(window->RelayoutPending); // the menu is open: the book waits
    window->SetWindowArea();
    EXPECT_EQ(window->geometry(), QRect(700, 330, 900, 700));
    EXPECT_FALSE(window->Maximised);
}

// The maximise button's picture is composed on the title's colour through
// the picture cache, as the title's other pictures are: a file for each
// state, the picture's clear parts in the title's colour. The button shows
// it with that ground see-through, so its own colour under the pointer
// shows round the picture.
TEST_F(MainWindowTest, TheMaximisePictureIsDrawnOnTheTitleThroughTheCache)
{
    Start({1600, 1100});
    ColorOffice = 3;
    StyleOffice = 2;
    window->AvvioRepaint(1);
    window->pnlBtnApriClick();
    const QColor title = window->pnlTitle->Color();
    ASSERT_EQ(title, OfficeColor(2, 1));
    const struct {
        bool maximised;
        const char *file;
        const char *resource;
    } states[] = {
        {true, "Bitmap/X2_3_1_F1F1F1", ":/forms/titlerestore.png"},
        {false, "Bitmap/X2_3_0_F1F1F1", ":/forms/titlemaximize.png"},
    };
    for (const auto &state : states) {
        SCOPED_TRACE(state.file);
        window->SetWindowArea();
        ASSERT_EQ(window->Maximised, state.maximised);
        const QImage cached(ScDataPath + state.file, "PNG");
        ASSERT_FALSE(cached.isNull());
        EXPECT_TRUE(ShowsMaximizePicture(state.maximised));

        const QImage picture(QString::fromLatin1(state.resource));
        ASSERT_EQ(cached.size(), picture.size());
        SelectBtnTitle(false, window->pnlBtnTitleRight04, true);
        const QImage button = window->pnlBtnTitleRight04->grab().toImage();
        const QPoint at = window->imgBtnTitleRight04->mapTo(window->pnlBtnTitleRight04, QPoint(0, 0)) +
                          QPoint((window->imgBtnTitleRight04->width() - picture.width()) / 2,
                                 (window->imgBtnTitleRight04->height() - picture.height()) / 2);
        int clear = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int alpha = picture.pixelColor(x, y).alpha();
                if (alpha == 0) {
                    ++clear;
                    EXPECT_EQ(cached.pixelColor(x, y), title) << x << "," << y;
                    EXPECT_EQ(button.pixelColor(at + QPoint(x, y)), RibbonColor(3, 3)) << x << "," << y;
                } else if (alpha == 255) {
                    EXPECT_EQ(cached.pixelColor(x, y), picture.pixelColor(x, y)) << x << "," << y;
                    EXPECT_EQ(button.pixelColor(at + QPoint(x, y)), picture.pixelColor(x, y)) << x << "," << y;
                }
            }
        EXPECT_GT(clear, 0);
        UnselectBtnTitle(window->pnlBtnTitleRight04, title);
    }
}

// The first showing: the size of the whole screen decides between
// maximised and 75% x 85% centred; the window is then kept in the work
// area (the screen less its panels).
TEST_F(MainWindowTest, FirstPlacementByTheScreenWithinTheWorkArea)
{
    struct Case {
        const char *name;
        QRect screen, workArea;
        bool maximised;
        QRect bounds;
    };
    const Case cases[] = {
        {"large screen, bottom panel", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, false, {240, 81, 1440, 918}},
        {"screen over 1024 high, work area under it", {0, 0, 1300, 1100}, {0, 0, 1300, 1000}, false,
         {162, 65, 975, 935}},
        {"left panel", {0, 0, 1920, 1080}, {300, 0, 1620, 1080}, false, {300, 81, 1440, 918}},
        {"second screen", {1920, 0, 1920, 1200}, {1920, 0, 1920, 1170}, false, {2160, 90, 1440, 1020}},
        {"small screen", {0, 0, 1280, 1100}, {0, 30, 1280, 1070}, true, {0, 30, 1280, 1070}},
    };
    const QScopedValueRollback<std::function<QRect()>> keep(TFrmAvvio::ScreenRect);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFrmAvvio::ScreenRect = [&c] { return c.screen; };
        TFrmAvvio::WorkArea = [&c] { return c.workArea; };
        window = std::make_unique<TFrmAvvio>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_EQ(window->Maximised, c.maximised);
        EXPECT_EQ(window->geometry(), c.bounds);
        window->close();
    }
}

// A press on the title bar or a resize handle moves nothing until the
// pointer moves with the button held; an instant click (a touchpad's tap)
// and the next click anywhere leave the window where it is. The drag goes
// to the window system where it takes drags, else the window follows the
// pointer itself.
TEST_F(MainWindowTest, APressBecomesADragOnlyOnceThePointerMoves)
{
    Start();
    SystemMoves systemMoves;
    QList<Qt::Edges> &handedOver = systemMoves.handedOver;
    bool &systemTakes = systemMoves.takes;
    const auto send = [](QWidget *widget, QEvent::Type type, QPoint global, Qt::MouseButton button,
                         Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(widget->mapFromGlobal(global)), QPointF(global), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    struct Case {
        const char *surface;
        Qt::Edges edges;
        bool system;
    };
    const Case cases[] = {
        {"title", {}, true},
        {"title", {}, false},
        {"pnlResizeRightClient", Qt::RightEdge, true},
        {"pnlResizeRightClient", Qt::RightEdge, false},
        {"pnlResizeTopLeft", Qt::TopEdge | Qt::LeftEdge, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.surface) + (c.system ? ", window system" : ", own"));
        ClickPanel *surface = std::string(c.surface) == "title" ? window->pnlTitleCenter
                                                                : window->findChild<ClickPanel *>(c.surface);
        ASSERT_NE(surface, nullptr);
        systemTakes = c.system;
        handedOver.clear();
        window->setGeometry(200, 100, 1000, 700);
        const QRect before = window->geometry();
        const QPoint at = surface->mapToGlobal(surface->rect().center());

        // Clicks: on the surface, twice, then in the page.
        for (int i = 0; i < 2; ++i) {
            send(surface, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            send(surface, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        }
        send(surface, QEvent::MouseMove, at + QPoint(60, 40), Qt::NoButton, Qt::NoButton);
        QTest::mouseClick(window->pnlHome, Qt::LeftButton, {}, {300, 300});
        EXPECT_EQ(window->geometry(), before);
        EXPECT_TRUE(handedOver.isEmpty());

        // A press that wobbles a pixel or two is still a click.
        send(surface, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(surface, QEvent::MouseMove, at + QPoint(2, 1), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(window->geometry(), before);
        EXPECT_TRUE(handedOver.isEmpty());

        // A drag.
        send(surface, QEvent::MouseMove, at + QPoint(40, 30), Qt::NoButton, Qt::LeftButton);
        send(surface, QEvent::MouseMove, at + QPoint(60, 40), Qt::NoButton, Qt::LeftButton);
        if (c.system) {
            EXPECT_EQ(handedOver, QList<Qt::Edges>{c.edges}); // once, and the window system has it
            EXPECT_EQ(window->geometry(), before);
        } else if (!c.edges) {
            EXPECT_EQ(window->geometry(), before.translated(60, 40));
        } else {
            EXPECT_EQ(window->geometry().topLeft(), before.topLeft());
            EXPECT_NEAR(window->geometry().right(), before.right() + 60, 2); // the edge follows the pointer
        }
        send(surface, QEvent::MouseButtonRelease, at + QPoint(60, 40), Qt::LeftButton, Qt::NoButton);
        const QRect dragged = window->geometry();
        send(surface, QEvent::MouseMove, at + QPoint(90, 90), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(window->geometry(), dragged); // the release ended it
    }
}

// A drag that starts on the maximised window gives it back its normal size
// under the pointer, which keeps its place along the title; the whole title
// bar, with its buttons, stays in the work area. The same whether the
// window system then moves the window or the window follows the pointer.
TEST_F(MainWindowTest, ADragFromMaximisedRestoresTheWindowUnderThePointer)
{
    Start({1600, 1100});
    const QRect area(0, 0, 1600, 1100);
    SystemMoves systemMoves;
    QList<Qt::Edges> &handedOver = systemMoves.handedOver;
    bool &systemTakes = systemMoves.takes;
    ClickPanel *title = window->pnlTitleCenter;
    const auto send = [title](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(title->mapFromGlobal(global)), QPointF(global), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(title, &event);
    };
    // How far along the title a point on the screen lies.
    const auto along = [title](QPoint global) { return double(title->mapFromGlobal(global).x()) / title->width(); };
    for (const bool system : {false, true}) {
        for (const double place : {0.02, 0.5, 0.98}) {
            SCOPED_TRACE(testing::Message() << (system ? "window system" : "own") << ", at " << place);
            systemTakes = system;
            handedOver.clear();
            window->setGeometry(200, 100, 1000, 700);
            window->SetWindowArea();
            ASSERT_EQ(window->geometry(), area);
            const QPoint at = title->mapToGlobal(QPoint(int(place * title->width()), title->height() / 2));

            // The drag begins once the pointer has moved: from there.
            const double expected = along(at + QPoint(10, 30));
            send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            send(QEvent::MouseMove, at + QPoint(10, 30), Qt::NoButton, Qt::LeftButton);
            const QPoint end = at + QPoint(system ? 10 : 0, system ? 30 : 80);
            send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);

            EXPECT_FALSE(window->Maximised);
            EXPECT_EQ(window->size(), QSize(1000, 700));
            EXPECT_EQ(handedOver, QList<Qt::Edges>{Qt::Edges()}); // the window system is asked once
            EXPECT_NEAR(along(end), expected, 0.002);
            EXPECT_EQ(title->mapFromGlobal(end).y(), title->height() / 2);
            const QRect titleBar(window->pnlTitle->mapToGlobal(QPoint(0, 0)), window->pnlTitle->size());
            EXPECT_TRUE(area.contains(titleBar)) << titleBar.x() << "," << titleBar.y() << " " << titleBar.width();
            EXPECT_TRUE(ShowsMaximizePicture(false));
        }
    }
    // Back to the maximised size by the button: the bounds of the drag are
    // the ones it comes back to.
    const QRect dragged = window->geometry();
    window->SetWindowArea();
    window->SetWindowArea();
    EXPECT_EQ(window->geometry(), dragged);
}

TEST(WindowArithmetic, ResizeSteps)
{
    const QRect start(100, 100, 800, 600);
    const QPoint grab(5, 5); // the pointer's offset from the window's corner
    struct Case {
        const char *name;
        QPoint pointer;
        QList<Edge> edges;
        QRect after;
    };
    const Case cases[] = {
        {"right wider", {1000, 300}, {Edge::Right}, {100, 100, 900, 600}},
        {"right stops above 400", {500, 300}, {Edge::Right}, {100, 100, 800, 600}},
        {"right at 401", {501, 300}, {Edge::Right}, {100, 100, 401, 600}},
        {"bottom", {300, 800}, {Edge::Bottom}, {100, 100, 800, 700}},
        {"left keeps the right edge", {55, 300}, {Edge::Left}, {50, 100, 850, 600}},
        {"left stops above 400", {505, 300}, {Edge::Left}, {100, 100, 800, 600}},
        {"top keeps the bottom edge", {300, 85}, {Edge::Top}, {100, 80, 800, 620}},
        {"corner: both edges", {55, 55}, {Edge::Top, Edge::Left}, {50, 50, 850, 650}},
        {"corner: only one may move", {55, 400}, {Edge::Top, Edge::Left}, {50, 100, 850, 600}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResizeStep(start, c.pointer, grab, c.edges), c.after) << c.name;
}

TEST(WindowArithmetic, UpdateDue)
{
    struct Case {
        int lastDay;
        int frequency;
        int today;
        bool due;
    };
    const Case cases[] = {
        {100, 0, 200, false}, {100, 1, 100, false}, {100, 1, 101, true},  {100, 2, 106, false},
        {100, 2, 107, true},  {100, 3, 129, false}, {100, 3, 130, true},  {100, 4, 101, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UpdateDue(c.lastDay, c.frequency, c.today), c.due)
            << c.lastDay << " " << c.frequency << " " << c.today;
}

TEST(WindowArithmetic, Greetings)
{
    struct Case {
        QTime time;
        const char *greeting;
    };
    const Case cases[] = {
        {QTime(0, 0), "prima"},           {QTime(0, 0, 1), "Buonanotte"},   {QTime(6, 0), "prima"},
        {QTime(9, 30), "Buongiorno"},     {QTime(12, 0), "prima"},          {QTime(12, 0, 1), "Buon pomeriggio"},
        {QTime(18, 0), "prima"},          {QTime(21, 0), "Buonasera"},      {QTime(23, 59, 59, 500), "prima"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Greeting(c.time, "prima"), QString::fromUtf8(c.greeting)) << c.time.toString().toStdString();
}

} // namespace
