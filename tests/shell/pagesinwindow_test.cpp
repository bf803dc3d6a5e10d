#include "fakechooser.h"
#include "fakelauncher.h"
#include "fakenotifier.h"
#include "looks.h"
#include "openfile.h"
#include "pagefixture.h"
#include "qtprint.h"
#include "tboock.h"
#include "uaccount.h"
#include "uapri.h"
#include "ucomputer.h"
#include "uhome.h"
#include "umain.h"
#include "urecenti.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProcess>

namespace {

// The pages inside the real main window, with a price list made by the
// generator.
class PagesInWindowTest : public PageTest {
protected:
    static void SetUpTestSuite()
    {
        lists = new QTemporaryDir;
        QProcess mkprice;
        mkprice.start(QStringLiteral(LIBRENZA_BIN_DIR "/mkprice"),
                      {"--synthetic", "40", "--seed", "5", "--out", lists->filePath("Prezzari/Lazio 2023.trf")});
        ASSERT_TRUE(mkprice.waitForFinished(60000));
        ASSERT_EQ(mkprice.exitCode(), 0) << mkprice.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite() { delete lists; }

    void SetUp() override
    {
        PageTest::SetUp();
        TFrmAvvio::ShowSplash = false;
        TFrmAvvio::WorkArea = [] { return QRect(0, 0, 1600, 1000); };
        TFrmAvvio::Now = [] { return QDateTime(QDate(2026, 12, 13), QTime(10, 0)); };
        list = data.filePath("Prezzari/Lazio 2023.trf");
        QDir().mkpath(data.filePath("Prezzari"));
        ASSERT_TRUE(QFile::copy(lists->filePath("Prezzari/Lazio 2023.trf"), list));
    }

    void TearDown() override
    {
        if (window)
            window->close();
        window.reset();
    }

    void Start()
    {
        window = std::make_unique<TFrmAvvio>();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The colour drawn at the middle of the page area.
    QColor PageAreaColor() const
    {
        QWidget *area = window->pnlHome->parentWidget();
        return area->grab().toImage().pixelColor(area->width() - 20, area->height() - 20);
    }

    static QTemporaryDir *lists;
    QString list;
    FakeNotifier notifier;
    std::unique_ptr<TFrmAvvio> window;
};

QTemporaryDir *PagesInWindowTest::lists = nullptr;

TEST_F(PagesInWindowTest, ARecentListOpensFromTheStartPage)
{
    WriteSettings("[AGGIORNAMENTO]\nFrequenza=0\n[RECENTI]\n01=" + list.toUtf8() + "\n");
    Start();
    const PageWidgets::ListRow &row = window->HomeFrame->Recenti->Rows[1];
    ASSERT_TRUE(row.Panel->isVisible());
    EXPECT_EQ(row.Name->text(), "Lazio 2023.trf");
    EXPECT_EQ(row.Path->text(), data.filePath("Prezzari"));

    Click(row.Panel);
    EXPECT_TRUE(notifier.shown.isEmpty());
    EXPECT_EQ(window->TitleText(), TitleFor(list));
    EXPECT_TRUE(window->BookFrame->Db.IsOpen());
    EXPECT_TRUE(window->pnlBoock->isVisible());

    // Back to the menu, "Apri": the open page alone, opaque, nothing of the
    // book behind it.
    window->pnlbtnFILEClick();
    Click(window->pnlBtnApri);
    EXPECT_TRUE(window->pnlApri->isVisible());
    EXPECT_FALSE(window->pnlBoock->isVisible());
    EXPECT_FALSE(window->pnlHome->isVisible());
    EXPECT_EQ(window->lblBenvenuto->text(), "Apri");
    TApri *apri = window->ApriFrame;
    for (QWidget *item : std::initializer_list<QWidget *>{apri->pnlBtnApriRecente, apri->pnlBtnApriComputer,
                                                         apri->pnlBtnApriAddPosizione, apri->pnlBtnApriSfoglia})
        EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(PageAreaColor(), OfficeColor(1, 1));
    EXPECT_TRUE(apri->RecentiFrame->Rows[1].Panel->isVisible());

    // A row of the open page's list opens too; Home again shows the start
    // page alone.
    Click(apri->RecentiFrame->Rows[1].Panel);
    EXPECT_EQ(window->OpenedFile, list);
    window->pnlbtnFILEClick();
    Click(window->pnlBtnHome);
    Click(window->pnlBtnAccount); // from the start page, whatever page the menu opened on
    Click(window->pnlBtnHome);
    EXPECT_TRUE(window->pnlHome->isVisible());
    EXPECT_FALSE(window->pnlBoock->isVisible());
    EXPECT_FALSE(window->pnlAccount->isVisible());
    EXPECT_EQ(PageAreaColor(), OfficeColor(1, 1));
}

TEST_F(PagesInWindowTest, BrowseAndTheFoldersPage)
{
    WriteSettings("[AGGIORNAMENTO]\nFrequenza=0\n");
    Start();
    Click(window->pnlBtnApri);
    TApri *apri = window->ApriFrame;
    chooser.answers = {list};
    Click(apri->pnlBtnApriSfoglia);
    ASSERT_EQ(chooser.asked.size(), 1);
    EXPECT_FALSE(chooser.asked[0].folder);
    EXPECT_EQ(chooser.asked[0].start, cPathTariffe);
    EXPECT_EQ(window->TitleText(), TitleFor(list));

    // The folders page shows the folder of the list open now; a click on it
    // runs the file dialog there.
    window->pnlbtnFILEClick();
    Click(apri->pnlBtnApriComputer);
    const PageWidgets::ListRow &current = apri->ComputerFrame->pnlCartellaCorrente;
    ASSERT_TRUE(current.Panel->isVisible());
    EXPECT_EQ(current.Path->text(), data.filePath("Prezzari"));
    Click(current.Panel);
    ASSERT_EQ(chooser.asked.size(), 2);
    EXPECT_EQ(chooser.asked[1].start, data.filePath("Prezzari"));
    EXPECT_EQ(window->OpenedFile, list); // the dialog was cancelled

    // Closing records the list, in full.
    window->close();
    EXPECT_TRUE(SettingsText().contains("[RECENTI]\n01=" + list.toUtf8() + "\n"));
}

TEST_F(PagesInWindowTest, TheSideMenuPutsOutWhatThePagesLit)
{
    WriteSettings("[AGGIORNAMENTO]\nFrequenza=0\n[RECENTI]\n01=" + list.toUtf8() + "\n");
    Start();
    THome *home = window->HomeFrame;
    ClickPanel *tile = home->HomeItems[4];
    ClickPanel *row = home->Recenti->Rows[1].Panel;
    const QColor page = OfficeColor(1, 1);

    Hover(tile);
    EXPECT_EQ(Last_Obj, 2);
    // A move off the tile onto the side menu's background leaves nothing lit.
    Hover(window->pnlAvvio, {70, 600});
    EXPECT_EQ(ColorOf(tile), page);
    EXPECT_EQ(Last_Obj, 0);

    // A recent row keeps its light when the pointer leaves it sideways, until
    // the menu takes the pointer.
    Hover(row);
    EXPECT_EQ(Last_Obj, 3);
    Hover(home->lblRecentiTitle);
    EXPECT_EQ(ColorOf(row), RibbonColor(1, 3));
    Hover(window->pnlBtnFeedback);
    EXPECT_EQ(ColorOf(row), page);
    EXPECT_EQ(Last_Obj, 0);
    EXPECT_EQ(ColorOf(window->pnlBtnFeedback), window->HoverItemColor);

    // From a menu item to a tile: the tile asks the window to put the item out.
    Hover(tile);
    EXPECT_EQ(ColorOf(window->pnlBtnFeedback), window->ItemColor);
    EXPECT_EQ(Last_Obj, 2);
}

TEST_F(PagesInWindowTest, TheAccountMenusApplyTheLookAndItIsSaved)
{
    WriteSettings("[AGGIORNAMENTO]\nFrequenza=0\n");
    Start();
    Click(window->pnlBtnAccount);
    TAccount *account = window->AccountFrame;
    const auto choose = [](TAccount::Setting &setting, const char *item) {
        Click(setting.btn->Client);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(setting.popup));
        QAction *action = setting.popup->findChild<QAction *>(QString::fromLatin1(item));
        QTest::mouseClick(setting.popup, Qt::LeftButton, {}, setting.popup->actionGeometry(action).center());
    };
    choose(account->pnlStile, "MnuStile03");
    EXPECT_EQ(window->pnlTitle->height(), 32);
    EXPECT_EQ(account->pnlUtente->width(), 401);
    choose(account->pnlColore, "MnuRED");
    EXPECT_EQ(window->pnlAvvio->grab().toImage().pixelColor(70, 600), RibbonColor(3, 1));
    EXPECT_EQ(account->lblInformazioniUtente->palette().color(QPalette::WindowText), RibbonColor(3, 1));
    choose(account->pnlSfondo, "MnuSfondo01");
    EXPECT_TRUE(window->ImageSfondoBottom->isVisible());
    EXPECT_TRUE(window->pnlAccount->isVisible());

    // The pages that take the look when next shown take the new one.
    Click(window->pnlBtnHome);
    EXPECT_EQ(window->HomeFrame->TileHoverColor, QColor(0xC6C6C6));
    EXPECT_EQ(window->HomeFrame->lblNuovoTitle->palette().color(QPalette::WindowText), RibbonColor(3, 1));

    window->close();
    EXPECT_TRUE(SettingsText().contains("[INTERFACCIA]\nSfondo=1\nStyle=3\nColor=3\n"));
}

} // namespace
