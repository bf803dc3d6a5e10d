/*
 * Checks the home page, where a row of six 176-pixel tiles sits in pnlNuovoItem. The row shows as
 * many whole tiles as its width holds, and when all six fit but their 20-pixel spacing does not,
 * the gaps shrink evenly. Tiles and rows of the recent list light on hover and on press, and the
 * window's command 4 puts the light out. Links go to web pages through the fake launcher, and a
 * refusal becomes a message in the notifier. The recent list's "more" label asks the host window
 * for other folders through codes 7 and 19.
 */
#include "fakenotifier.h"
#include "looks.h"
#include "pagefixture.h"
#include "pagewidgets.h"
#include "qtprint.h"
#include "uhome.h"
#include "urecenti.h"

#include <QLabel>

namespace {

class HomeTest : public PageTest {
protected:
    // Each call replaces the page held in home with a new one. Commands 0 to 2 reach it before it
    // is shown at the given size, 1400 by 800 by default.
    void Start(QSize size = {1400, 800})
    {
        home = std::make_unique<THome>(host, nullptr);
        home->Send(0);
        home->Send(1);
        home->Send(2);
        Show(*home, size);
    }

    // Tiles are looked up in HomeItems by the same number the tests use, 1 to 6.
    ClickPanel *Tile(int k) const { return home->HomeItems[size_t(k)]; }

    std::unique_ptr<THome> home;
};

TEST_F(HomeTest, TheRowShowsTheTilesThatFit)
{
    Start();
    constexpr int w = 176;
    // fit is min(width / 176, 6). Traced through the list: 100 shows no tile, 176 shows one, 391
    // (2 × 176 + 39) shows two, 880 shows five, 1055 shows five, and 1056 and every wider row show
    // six.
    for (int width : {100, w, 2 * w + 39, 5 * w, 6 * w - 1, 6 * w, 6 * w + 100, 2000}) {
        SCOPED_TRACE(width);
        home->pnlNuovoItem->resize(width, home->pnlNuovoItem->height());
        const int fit = std::min(width / w, 6);
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(Tile(k)->isVisible(), k <= fit) << "tile " << k;
            if (k > fit)
                continue;
            const QRect r = Tile(k)->geometry();
            EXPECT_EQ(r.width(), w);
            // right() is the last pixel inside the tile, so a tile that just fills the row ends at
            // width − 1.
            EXPECT_LE(r.right(), width - 1) << "tile " << k << " runs out of the row";
            if (k > 1) {
                const int gap = r.left() - Tile(k - 1)->geometry().right() - 1;
                EXPECT_GE(gap, 0) << "tile " << k << " overlaps the one before";
                EXPECT_LE(gap, 20);
                // The gap must be exactly 20 only once the row holds six tiles and six spacings: 6
                // × 196 = 1176 pixels.
                if (width >= 6 * (w + 20)) {
                    EXPECT_EQ(gap, 20);
                }
            }
        }
    }
}

// Six tiles keep their spacing of 20 where the row holds it; in a row
// that holds six tiles but not their spacing they close up evenly rather
// than let the sixth run past the row's edge.
TEST_F(HomeTest, SixTilesCloseUpOnlyWhereTheirSpacingDoesNotFit)
{
    Start();
    struct Case {
        int width, gap;
    };
    // 1056 is six tiles with no room left over. The other gaps match the spare width split six
    // ways and rounded down: 1100 leaves 44, and 44 / 6 gives 7; 1175 leaves 119, giving 19; 1176
    // leaves 120, giving 20. From 1176 on the gap stays at 20.
    const Case cases[] = {{1056, 0}, {1100, 7}, {1175, 19}, {1176, 20}, {1200, 20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        home->pnlNuovoItem->resize(c.width, home->pnlNuovoItem->height());
        for (int k = 1; k <= 6; ++k) {
            EXPECT_TRUE(Tile(k)->isVisible()) << "tile " << k;
            if (k > 1) {
                EXPECT_EQ(Tile(k)->x() - Tile(k - 1)->geometry().right() - 1, c.gap) << "tile " << k;
            }
        }
        EXPECT_LE(Tile(6)->geometry().right(), c.width - 1);
    }
}

TEST_F(HomeTest, TilesLightUnderThePointer)
{
    struct Case {
        int style, scheme;
        QColor hover, pressed;
    };
    // In style 1 the light follows the scheme's ribbon colours. In styles 2 and 3 it is the same
    // pair of greys for every scheme.
    const Case cases[] = {
        {1, 1, RibbonColor(1, 3), RibbonColor(1, 2)},
        {1, 3, RibbonColor(3, 3), RibbonColor(3, 2)},
        {2, 3, QColor(0xC6C6C6), QColor(0xB1B1B1)},
        {3, 6, QColor(0xC6C6C6), QColor(0xB1B1B1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " scheme " << c.scheme);
        StyleOffice = c.style;
        ColorOffice = c.scheme;
        // Last_Obj and host.codes are reset, and the page is built anew, so that each case sees
        // its first lighting send command 4 to the host.
        Last_Obj = 0;
        host.codes.clear();
        Start();
        const QColor page = OfficeColor(c.style, 1);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(ColorOf(Tile(k)), page);

        // The first tile lit asks the window to put out what another page lit.
        Hover(Tile(3));
        EXPECT_EQ(ColorOf(Tile(3)), c.hover);
        // A tile lit on the home page sets Last_Obj to 2; a row of the recent list sets it to 3.
        EXPECT_EQ(Last_Obj, 2);
        EXPECT_EQ(host.codes, QList<int>{4});
        // The colour is also read from a grab of the tile, so the check covers what is actually
        // painted as well as what is set.
        EXPECT_EQ(Tile(3)->grab().toImage().pixelColor(2, 150), c.hover);

        Hover(Tile(5));
        EXPECT_EQ(ColorOf(Tile(3)), page);
        EXPECT_EQ(ColorOf(Tile(5)), c.hover);
        EXPECT_EQ(home->LastTile, 5);
        // Only a change of Last_Obj sends the request. Tile 5 lit after tile 3 leaves it at 2, so
        // nothing more is sent.
        EXPECT_EQ(host.codes, QList<int>{4}); // the start page had the light already

        // Held down, moved onto another tile, released, moved on.
        Press(Tile(5));
        EXPECT_EQ(ColorOf(Tile(5)), c.pressed);
        // Dragging with the button held moves the pressed colour to the tile under the pointer and
        // gives the tile that was left its page colour back.
        DragTo(Tile(6));
        EXPECT_EQ(ColorOf(Tile(6)), c.pressed);
        EXPECT_EQ(ColorOf(Tile(5)), page);
        Release(Tile(6));
        Hover(Tile(6), {10, 10});
        EXPECT_EQ(ColorOf(Tile(6)), c.hover);

        // Leaving the row puts the light out; the window's command does too.
        Hover(home->lblNuovoTitle);
        // Leaving the row puts out the light, but LastTile still holds 6.
        EXPECT_EQ(ColorOf(Tile(6)), page);
        EXPECT_EQ(home->LastTile, 6);
        Hover(Tile(2));
        // Command 4 puts out a tile that is lit by the pointer resting on it.
        home->Send(4);
        EXPECT_EQ(ColorOf(Tile(2)), page);
    }
}

TEST_F(HomeTest, TheWindowPutsOutTheRecentRowToo)
{
    // A single recent entry, under key 01, is read into Rows[1] of the recent list.
    WriteSettings("[RECENTI]\n01=" + File("a.trf").toUtf8() + "\n");
    Start();
    ClickPanel *row = home->Recenti->Rows[1].Panel;
    ASSERT_TRUE(row->isVisible());
    Hover(row);
    EXPECT_EQ(Last_Obj, 3);
    EXPECT_EQ(ColorOf(row), RibbonColor(1, 3));
    home->Send(4);
    EXPECT_EQ(ColorOf(row), OfficeColor(1, 1));
    Click(row);
    // A click on the row hands the full path of the file to the host window.
    EXPECT_EQ(host.opened, QStringList{data.filePath("a.trf")});
}

TEST_F(HomeTest, LinksOpenTheMakersPages)
{
    Start();
    Click(Tile(2));
    Click(Tile(6));
    Click(home->lblLibrenzaAvanti);
    Click(home->lblLibrenzaAvanti->Arrow);
    // The label and its arrow both lead to the same page, so four clicks record four addresses,
    // the last two equal.
    EXPECT_EQ(launcher.opened,
              (QList<QUrl>{QUrl("https://www.calvenara.it/categoria-prodotto/regioni/"),
                           QUrl("https://www.calvenara.it/categoria-prodotto/altri-prezzari/"),
                           QUrl("https://www.calvenara.it/prezzari/"), QUrl("https://www.calvenara.it/prezzari/")}));
    EXPECT_EQ(Tile(1)->toolTip(), "Documento vuoto");

    // The site is a setting; only web addresses are opened, and a refusal
    // is told.
    FakeNotifier notifier;
    launcher.opened.clear();
    // The SitoWeb setting replaces the site's base address and tile 1 adds its own path to it.
    // Only the http address is opened; the file address is refused with one message.
    WriteSettings("[PRODOTTO]\nSitoWeb=http://prezzi.example.org/\n");
    Click(Tile(1));
    WriteSettings("[PRODOTTO]\nSitoWeb=file:///etc\n");
    Click(Tile(1));
    EXPECT_EQ(launcher.opened, QList<QUrl>{QUrl("http://prezzi.example.org/prezzari/bonus-fiscali")});
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_TRUE(notifier.shown[0].text.startsWith("L'indirizzo \"file:///etc/prezzari/bonus-fiscali\" non può"));

    // No browser to hand the page to: the user is told.
    WriteSettings("[PRODOTTO]\nSitoWeb=http://prezzi.example.org/\n");
    // The label opens the base address with the path prezzari/ added; a failing launcher makes
    // this the second message.
    launcher.result = false;
    Click(home->lblLibrenzaAvanti);
    ASSERT_EQ(notifier.shown.size(), 2);
    EXPECT_EQ(notifier.shown[1].text, "Impossibile aprire la pagina http://prezzi.example.org/prezzari/ nel browser.");

    // The link underlines under the pointer.
    Hover(home->lblRecentiAvanti);
    EXPECT_TRUE(home->lblRecentiAvanti->Label->font().underline());
    Hover(home->lblRecentiTitle);
    EXPECT_FALSE(home->lblRecentiAvanti->Label->font().underline());
}

TEST_F(HomeTest, OtherFoldersShowTheOpenPageRecolouredOnce)
{
    Start();
    // The first click asks the host for codes 7 and 19 and sets AItemUpdate[2]. The click on the
    // arrow that follows sends only 7, so the recolouring (code 19) happens once.
    Click(home->lblRecentiAvanti);
    EXPECT_EQ(host.codes, (QList<int>{7, 19}));
    EXPECT_TRUE(AItemUpdate[2]);
    Click(home->lblRecentiAvanti->Arrow);
    EXPECT_EQ(host.codes, (QList<int>{7, 19, 7}));
}

TEST_F(HomeTest, ColoursAndArrowsFollowTheScheme)
{
    Start();
    for (int scheme = 1; scheme <= 7; ++scheme) {
        SCOPED_TRACE(scheme);
        ColorOffice = scheme;
        home->Send(1);
        const QColor r1 = RibbonColor(scheme, 1);
        EXPECT_EQ(home->lblNuovoTitle->palette().color(QPalette::WindowText), r1);
        EXPECT_EQ(home->lblRecentiAvanti->Label->palette().color(QPalette::WindowText), r1);
        for (QLabel *arrow : {home->lblLibrenzaAvanti->Arrow, home->lblRecentiAvanti->Arrow}) {
            const QImage picture = arrow->pixmap().toImage();
            // Pixel (5, 12) lies on the arrow's disc and takes the scheme's first ribbon colour;
            // the corner pixel (0, 0) keeps the page's ground of style 1.
            EXPECT_EQ(picture.pixelColor(5, 12), r1);  // the arrow's disc
            EXPECT_EQ(picture.pixelColor(0, 0), OfficeColor(1, 1)); // on the page's ground
        }
    }
    // A scheme out of range reads the nearest one.
    ColorOffice = 99;
    home->Send(1);
    EXPECT_EQ(home->lblLibrenzaAvanti->Arrow->pixmap().toImage().pixelColor(5, 12), RibbonColor(7, 1));
}

} // namespace
