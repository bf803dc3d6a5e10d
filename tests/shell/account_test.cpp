/*
 * Tests the account page: a TAccount is built against the fixture's host, sent its numbered
 * commands and shown, and the test then checks its captions, the checked items of its three menus,
 * its button colours, its widths per style and the links it opens. Start reads the fixture's
 * globals and settings file, so each test sets Sfondo, StyleOffice, ColorOffice and the settings
 * before calling it. Choose goes through a setting's button and popup as a user would. The host's
 * codes and the launcher's opened list record what the page asked for.
 */
#include "looks.h"
#include "pagefixture.h"
#include "pagewidgets.h"
#include "qtprint.h"
#include "uaccount.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {

class AccountTest : public PageTest {
protected:
    void Start()
    {
        // Each call builds a new page, and the old one is freed, so a test can call Start again
        // after changing the settings.
        page = std::make_unique<TAccount>(host, nullptr);
        // Command 1 is also what the size test sends alone after changing StyleOffice, to apply
        // the new style.
        page->Send(0);
        page->Send(1);
        Show(*page, {1200, 700});
    }

    // Names come in the menu's own order and the list is empty when nothing is checked, so the
    // three menus can be joined and compared at once.
    QStringList Checked(const QMenu *menu) const
    {
        QStringList names;
        for (const QAction *action : menu->actions())
            if (action->isChecked())
                names << action->objectName();
        return names;
    }

    // Opens a setting's menu with a click on its button and clicks its item.
    void Choose(TAccount::Setting &setting, const char *item)
    {
        // A click on the button's Label opens the popup, and so does a click on its Client in
        // MenusChangeTheLook.
        Click(setting.btn->Label);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(setting.popup));
        QAction *action = setting.popup->findChild<QAction *>(QString::fromLatin1(item));
        // ASSERT in a helper only leaves the helper, so a missing item fails the test without
        // stopping the caller.
        ASSERT_TRUE(action);
        // actionGeometry is in the popup's own coordinates, which is what mouseClick on the popup
        // expects.
        QTest::mouseClick(setting.popup, Qt::LeftButton, {}, setting.popup->actionGeometry(action).center());
        EXPECT_FALSE(setting.popup->isVisible());
    }

    std::unique_ptr<TAccount> page;
};

// With no PRODOTTO section the product is "New", and a Pacchetto value replaces it in every
// caption and link text.
TEST_F(AccountTest, CaptionsFromTheSettingsAndTheLook)
{
    struct Case {
        QByteArray ini;
        int sfondo, style, colour;
        const char *product;
        const char *sfondoDown, *stileDown, *coloreDown;
        QStringList checked;
    };
    const Case cases[] = {
        {"", 0, 1, 1, "New", "Nessuno sfondo", "Stile 2013", "Colore rilassante Blu marino",
         {"MnuSfondo00", "MnuStile01", "MnuBLUE"}},
        {"[PRODOTTO]\nPacchetto=Prezzari Plus\n", 1, 2, 6, "Prezzari Plus", "Sfondo standard di Calvenar Prezzari Plus",
         "Stile 2016", "Colore positivo Verde petrolio", {"MnuSfondo01", "MnuStile02", "MnuPETROL"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.product);
        WriteSettings(c.ini);
        Sfondo = c.sfondo;
        StyleOffice = c.style;
        ColorOffice = c.colour;
        Start();
        const QString p = QString::fromUtf8(c.product);
        EXPECT_EQ(page->pnlSfondo.lblUp->text(), "Sfondo di " + p);
        EXPECT_EQ(page->pnlStile.lblUp->text(), "Stile di " + p);
        EXPECT_EQ(page->pnlColore.lblUp->text(), "Colore di " + p);
        EXPECT_EQ(page->pnlSfondo.lblDown->text(), c.sfondoDown);
        EXPECT_EQ(page->pnlStile.lblDown->text(), c.stileDown);
        EXPECT_EQ(page->pnlColore.lblDown->text(), c.coloreDown);
        // Sfondo 1, style 2 and colour 6 check MnuSfondo01, MnuStile02 and MnuPETROL, one item in
        // each menu.
        EXPECT_EQ(Checked(page->pnlSfondo.popup) + Checked(page->pnlStile.popup) + Checked(page->pnlColore.popup),
                  c.checked);
        EXPECT_EQ(page->lblTitoloProdotto->text(), p);
        // The expected text keeps a trailing space after the product name.
        EXPECT_EQ(page->lblProdottoModulo->text(), "Calvenara " + p + " ");
        EXPECT_EQ(page->lblUpInformazioni->text(), "Calvenara " + p + " ");
        EXPECT_EQ(page->pnlBtnInformazioni->Label->text(), "Informazioni su " + p);
        EXPECT_TRUE(page->lblDownInformazioni->text().startsWith("Altre informazioni su Calvenara " + p + " "));
    }
}

TEST_F(AccountTest, MenusChangeTheLook)
{
    StyleOffice = 2;
    ColorOffice = 3;
    Start();

    // The open menu keeps its button pressed, also when the pointer leaves it.
    TAccount::Setting &sfondo = page->pnlSfondo;
    Click(sfondo.btn->Client);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sfondo.popup));
    // Tag 1 marks the button as held down while its menu is open.
    EXPECT_EQ(sfondo.btn->Client->Tag, 1);
    EXPECT_EQ(ColorOf(sfondo.btn->Client), RibbonColor(3, 12));
    EXPECT_EQ(ColorOf(sfondo.btn->LineRight), RibbonColor(3, 13));
    EXPECT_EQ(sfondo.popup->pos(), sfondo.pnl->mapToGlobal(QPoint(0, sfondo.pnl->height())));
    // Leaving the button does not reset it while the menu is open.
    sfondo.btn->Unselect();
    EXPECT_EQ(ColorOf(sfondo.btn->Client), RibbonColor(3, 12));
    // Closed without a choice: the button is itself again, nothing changed.
    sfondo.popup->close();
    EXPECT_EQ(sfondo.btn->Client->Tag, 0);
    EXPECT_FALSE(ColorOf(sfondo.btn->Client).isValid());
    EXPECT_EQ(ColorOf(sfondo.btn->LineTop), OfficeColor(2, 3));
    // Closing the menu without a choice sends the host nothing.
    EXPECT_TRUE(host.codes.isEmpty());

    Choose(sfondo, "MnuSfondo01");
    EXPECT_EQ(Sfondo, 1);
    EXPECT_EQ(sfondo.lblDown->text(), "Sfondo standard di Calvenar New");
    Choose(sfondo, "MnuSfondo00");
    EXPECT_EQ(Sfondo, 0);
    EXPECT_EQ(sfondo.lblDown->text(), "Nessuno Sfondo"); // the item's caption
    Choose(page->pnlStile, "MnuStile03");
    EXPECT_EQ(StyleOffice, 3);
    EXPECT_EQ(page->pnlStile.lblDown->text(), "Stile 2019");
    Choose(page->pnlColore, "MnuPURPLE");
    // MnuPURPLE stores scheme 7 in ColorOffice.
    EXPECT_EQ(ColorOffice, 7);
    Choose(page->pnlColore, "MnuPURPLE"); // the scheme in force: the look is applied all the same
    EXPECT_EQ(Checked(page->pnlColore.popup), QStringList{"MnuPURPLE"});
    // Each of the five choices adds one code 1, including the repeated choice of the scheme
    // already in force.
    EXPECT_EQ(host.codes, (QList<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(page->pnlColore.btn->Client->Tag, 0);
}

TEST_F(AccountTest, StyleSizesAndLinks)
{
    Start();
    // Going 3, 1, 2 checks both the widening and the narrowing back.
    for (int style : {3, 1, 2}) {
        SCOPED_TRACE(style);
        StyleOffice = style;
        page->Send(1);
        // processEvents lets the layout settle before the widths are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(page->pnlUtente->width(), style == 3 ? 401 : 376);
        EXPECT_EQ(page->pnlStile.btn->width(), style == 3 ? 122 : 92);
        EXPECT_EQ(page->pnlBtnInformazioni->width(), style == 3 ? 122 : 92);
    }
    Click(page->lblCalvenaraHome);
    Click(page->lblDettaglioPersonali);
    Click(page->lblAltreInformazioni->Label);
    Click(page->pnlBtnInformazioni->Image);
    // The fake launcher records each link in click order, and two different labels open the same
    // address.
    EXPECT_EQ(launcher.opened, (QList<QUrl>{QUrl("https://www.calvenara.it/"), QUrl("https://www.calvenara.it/login/"),
                                            QUrl("https://www.calvenara.it/login/"),
                                            QUrl("https://www.calvenara.it/acquista-banner-librenza/")}));
}

} // namespace
