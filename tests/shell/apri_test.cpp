/*
 * Tests the open page TApri. Its item buttons show one of three right-hand pages at a time, and
 * the current item keeps its own colour. The add-position button keeps a list of at most three
 * folders under the AGGIUNTE keys 01 to 03 of Librenza.ini. When that file cannot be written, one
 * notice is shown. The page's buttons are sized and coloured by the current style and scheme.
 * Start sends the page its commands in a fixed order before showing it, and Aggiunte reads the
 * stored list back from the file after each change.
 */
#include "fakenotifier.h"
#include "inifile.h"
#include "looks.h"
#include "pagefixture.h"
#include "pagewidgets.h"
#include "qtprint.h"
#include "uapri.h"
#include "ucomputer.h"
#include "urecenti.h"

#include <QLabel>

namespace {

class ApriTest : public PageTest {
protected:
    // The page as the main window makes it, then shown on its first item.
    void Start()
    {
        // After these commands the page shows its first item, Recenti. Sending 3 again later
        // brings that item back.
        apri = std::make_unique<TApri>(host, nullptr);
        apri->Send(0);
        apri->Send(3);
        apri->Send(1);
        apri->Send(2);
        Show(*apri);
    }

    // Which of the three pages of the right-hand area are visible.
    QList<bool> PagesShown() const
    {
        // The order is Recenti, Computer, add position, the same order as the item buttons.
        return {apri->pnlRecenti->isVisible(), apri->pnlComputer->isVisible(), apri->pnlAddPosizione->isVisible()};
    }

    QStringList Aggiunte() const
    {
        // The file is read again on each call, so the result is what the page last wrote.
        const IniFile ini(ScDataPath + "Librenza.ini");
        QStringList keys;
        for (const char *key : {"01", "02", "03"})
            keys << QString::fromUtf8(ini.ReadString("AGGIUNTE", key, "<none>"));
        return keys;
    }

    std::unique_ptr<TApri> apri;
};

TEST_F(ApriTest, ItemsShowOnePageAtATime)
{
    ColorOffice = 2;
    Start();
    // These are the colours of an unselected item, the current item and a hovered item under
    // scheme 2.
    const QColor normal = OfficeColor(1, 1), current = RibbonColor(2, 2), hover = RibbonColor(2, 3);
    EXPECT_EQ(PagesShown(), (QList<bool>{true, false, false}));
    EXPECT_EQ(ColorOf(apri->pnlBtnApriRecente), current);

    Click(apri->pnlBtnApriComputer);
    EXPECT_EQ(PagesShown(), (QList<bool>{false, true, false}));
    // ActiveItem becomes 4 for Computer. Sfoglia sets it to 5 below without changing the page.
    EXPECT_EQ(apri->ActiveItem, 4);
    EXPECT_EQ(ColorOf(apri->pnlBtnApriComputer), current);
    EXPECT_EQ(ColorOf(apri->pnlBtnApriRecente), normal);

    Hover(apri->pnlBtnApriRecente);
    EXPECT_EQ(ColorOf(apri->pnlBtnApriRecente), hover);
    Hover(apri->pnlBtnApriComputer);
    EXPECT_EQ(ColorOf(apri->pnlBtnApriRecente), normal);
    EXPECT_EQ(ColorOf(apri->pnlBtnApriComputer), current); // the current item stays as it is

    // A click on the current item shows its page again.
    Click(apri->pnlBtnApriComputer);
    EXPECT_EQ(PagesShown(), (QList<bool>{false, true, false}));

    Click(apri->pnlBtnApriAddPosizione);
    EXPECT_EQ(PagesShown(), (QList<bool>{false, false, true}));

    // "Sfoglia" runs the window's open command and changes nothing here.
    Hover(apri->pnlBtnApriSfoglia);
    EXPECT_EQ(ColorOf(apri->pnlBtnApriSfoglia), hover);
    Click(apri->pnlBtnApriSfoglia);
    EXPECT_EQ(host.openCommands, 1);
    EXPECT_EQ(apri->ActiveItem, 5);
    EXPECT_EQ(PagesShown(), (QList<bool>{false, false, true}));
    Hover(apri->pnlBtnApriRecente);
    EXPECT_EQ(ColorOf(apri->pnlBtnApriSfoglia), normal);

    // The page keeps its item when the window sends it its reload and show
    // commands.
    apri->Send(6);
    // Command 6 keeps the current page, while command 3 returns to Recenti.
    EXPECT_EQ(PagesShown(), (QList<bool>{false, false, true}));
    apri->Send(3);
    EXPECT_EQ(PagesShown(), (QList<bool>{true, false, false}));
}

TEST_F(ApriTest, TheExplanationNamesTheProduct)
{
    Start();
    EXPECT_EQ(apri->labeliAddPosizioneBottom->text(),
              QString::fromUtf8("È possibile aggiungere posizioni per semplificare l'apertura dei documenti di "
                                "Calvenara Librenza."));
}

TEST_F(ApriTest, AddingAPositionKeepsThreeInOrder)
{
    const QString a = Folder("A"), b = Folder("B"), c = Folder("C"), d = Folder("D");
    // "gone" is never created, so it stands for a folder that was removed.
    const QString gone = data.filePath("gone");
    // One link points at a real folder and one is dangling. Only the first survives the pruning.
    ASSERT_TRUE(QFile::link(c, data.filePath("linkC")));
    ASSERT_TRUE(QFile::link(gone, data.filePath("linkGone")));
    const QString linkC = data.filePath("linkC"), linkGone = data.filePath("linkGone");
    struct Case {
        const char *what;
        QByteArray before; // the section, or nothing
        QString added;
        QStringList after;
    };
    // Builds keys 01, 02 and so on from a list, with its entries in order.
    const auto section = [](const QStringList &keys) {
        QByteArray text = "[AGGIUNTE]\n";
        for (int i = 0; i < keys.size(); ++i)
            text += "0" + QByteArray::number(i + 1) + "=" + keys[i].toUtf8() + "\n";
        return text;
    };
    // For example, with a, b and c stored, adding d gives d, a, b: the new folder goes first and
    // the last one drops out. Adding b instead moves it first and keeps a and c in their order.
    // Entries that no longer exist are dropped, a duplicate of the new folder is removed, and the
    // free keys are written empty.
    const Case cases[] = {
        {"a new one goes first", section({a, b, c}), d, {d, a, b}},
        {"one already there moves up", section({a, b, c}), b, {b, a, c}},
        {"a removed folder drops out", section({a, gone, c}), d, {d, a, c}},
        {"no section: only the first key", "", d, {d, "<none>", "<none>"}},
        {"the same again", section({d, "", ""}), d, {d, "", ""}},
        {"a link to a folder counts as the folder", section({linkC, linkGone, a}), d, {d, linkC, a}},
        {"the new one is never kept twice", section({gone, "", d}), d, {d, "", ""}},
        {"a short list empties what it leaves", section({gone, b, c}), c, {c, b, ""}},
    };
    Start();
    Click(apri->pnlBtnApriAddPosizione);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file keeps each case from seeing the one before it.
        QFile::remove(ScDataPath + "Librenza.ini");
        if (!c.before.isEmpty())
            WriteSettings(c.before);
        // The fake chooser gives this folder as the answer to the next dialog.
        chooser.answers = {c.added};
        Click(apri->pnlBtnRecupera->Client);
        EXPECT_EQ(Aggiunte(), c.after);
    }
    // The page asked for a folder rather than a file.
    EXPECT_TRUE(chooser.asked.last().folder);

    // A cancelled dialog changes nothing.
    const QByteArray before = SettingsText();
    // The chooser has no answer left, so this click is the cancelled case.
    Click(apri->pnlBtnRecupera->Image);
    EXPECT_EQ(SettingsText(), before);
}

TEST_F(ApriTest, AnUnwritableSettingsFileIsTold)
{
    FakeNotifier notifier;
    Start();
    // A folder at the file's path makes the write fail.
    ASSERT_TRUE(QDir().mkpath(ScDataPath + "Librenza.ini")); // a folder in the file's place
    chooser.answers = {Folder("A")};
    // The click handler is called directly, without a mouse click.
    apri->pnlBtnRecuperaClientClick();
    ASSERT_EQ(notifier.shown.size(), 1);
}

TEST_F(ApriTest, TheAddButtonTakesTheStylesSize)
{
    Start();
    Click(apri->pnlBtnApriAddPosizione);
    struct Case {
        int style;
        int width, spacing;
    };
    // Style 3 widens the button; back to style 1 it narrows again.
    for (const Case &c : {Case{1, 92, 29}, Case{2, 92, 29}, Case{3, 122, 44}, Case{1, 92, 29}}) {
        SCOPED_TRACE(c.style);
        StyleOffice = c.style;
        apri->Send(1);
        QCoreApplication::processEvents();
        EXPECT_EQ(apri->pnlBtnRecupera->width(), c.width);
        // The image's x is the spacing before it inside the button.
        EXPECT_EQ(apri->pnlBtnRecupera->Image->x(), c.spacing);
    }

    // Pressed, hovered, left: the line button's looks.
    StyleOffice = 2;
    ColorOffice = 3;
    apri->Send(1);
    PageWidgets::LineButton *button = apri->pnlBtnRecupera;
    // While pressed, the client and its border lines take the pressed colours.
    Press(button->Client);
    EXPECT_EQ(ColorOf(button->Client), QColor(0xF7A8AB));
    EXPECT_EQ(ColorOf(button->LineTop), QColor(0xC75659));
    Release(button->Client);
    // After the release, hovering shows lighter colours, and the previous fill becomes the side
    // line's colour.
    Hover(button->Client, {5, 5});
    EXPECT_EQ(ColorOf(button->Client), QColor(0xFADCDD));
    EXPECT_EQ(ColorOf(button->LineLeft), QColor(0xF7A8AB));
    Hover(apri->lblAddPosizione);
    // Moving onto another widget clears the client's colour and turns the border lines grey.
    EXPECT_FALSE(ColorOf(button->Client).isValid());
    EXPECT_EQ(ColorOf(button->LineBottom), QColor(0xABABAB));
}

} // namespace
