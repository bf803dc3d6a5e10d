/*
 * Tests the computer page: Start builds a TComputer on the fixture's host, sends it 0, 1 and 4,
 * then shows it. Tests write settings with [AGGIUNTE] and [RECENTI] sections first, then read
 * which rows of the added, recent and current folder sections are visible, with their text.
 */
#include "looks.h"
#include "pagefixture.h"
#include "qtprint.h"
#include "ucomputer.h"

#include <QLabel>

namespace {

class ComputerTest : public PageTest {
protected:
    // Start reads whatever settings were written before it, so WriteSettings must come first;
    // calling Start again, as the style loop does, replaces the page.
    void Start()
    {
        page = std::make_unique<TComputer>(host, nullptr);
        page->Send(0);
        page->Send(1);
        page->Send(4);
        Show(*page);
    }

    // The visible rows of a section, as "name|folder".
    static QStringList Shown(const QList<PageWidgets::ListRow> &rows)
    {
        QStringList shown;
        // Hidden rows are skipped, so the list holds only the rows the page chose to show, in
        // their order.
        for (const PageWidgets::ListRow &row : rows)
            if (row.Panel->isVisible())
                shown << row.Name->text() + "|" + row.Path->text();
        return shown;
    }

    std::unique_ptr<TComputer> page;
};

TEST_F(ComputerTest, AddedPositionsAndRecentFolders)
{
    const QString lavori = Folder("x/Lavori"), prezzi = Folder("x/Prezzi"), altro = Folder("y/Altro");
    const QString linked = data.filePath("x/Collegata");
    ASSERT_TRUE(QFile::link(altro, linked));
    File("x/Prezzi/a.trf");
    File("x/Prezzi/b.trf");
    // Added folders keep a given final "/" in their path, and the missing folder is dropped.
    // Recent files become their folders, each listed once in first-seen order; blank, bare-name
    // and missing-folder entries are dropped, and the link is listed under its own path.
    QByteArray ini = "[AGGIUNTE]\n"
                     "01=" + lavori.toUtf8() + "\n"
                     "02=" + prezzi.toUtf8() + "/\n"       // given with a final "/"
                     "03=" + data.filePath("sparita").toUtf8() + "\n"
                     "[RECENTI]\n"
                     "01=" + prezzi.toUtf8() + "/a.trf\n"
                     "02=" + prezzi.toUtf8() + "/b.trf\n"  // the same folder: listed once
                     "03=" + lavori.toUtf8() + "/sparito.trf\n" // the file is gone, its folder is not
                     "04=   \n"
                     "05=" + data.filePath("sparita").toUtf8() + "/c.trf\n"
                     "06=" + linked.toUtf8() + "/d.trf\n"
                     "07=solo.trf\n";
    // Six more recents in the folder the link points to; no Altro row is expected.
    for (int key = 21; key <= 26; ++key)
        ini += QByteArray::number(key) + "=" + altro.toUtf8() + "/f.trf\n";
    WriteSettings(ini);
    Start();

    EXPECT_EQ(Shown(page->pnlCartellaAggiunte), (QStringList{"Lavori|" + lavori, "Prezzi|" + prezzi + "/"}));
    EXPECT_EQ(Shown(page->pnlCartellaRecente),
              (QStringList{"Prezzi|" + prezzi, "Lavori|" + lavori, "Collegata|" + linked}));
    const PageWidgets::ListRow &first = page->pnlCartellaAggiunte[0];
    EXPECT_EQ(first.Path->toolTip(), lavori);
    EXPECT_EQ(first.Name->toolTip(), "Lavori");
    // Nothing is open: no current folder.
    EXPECT_FALSE(page->pnlCartellaCorrente.Panel->isVisible());
}

TEST_F(ComputerTest, TheCurrentFolderIsTheOpenLists)
{
    const QString prezzi = Folder("Prezzi");
    Start();
    host.currentFile = prezzi + "/Lazio.trf";
    page->Send(2); // the open page is shown
    ASSERT_TRUE(page->pnlCartellaCorrente.Panel->isVisible());
    EXPECT_EQ(page->pnlCartellaCorrente.Name->text(), "Prezzi");
    EXPECT_EQ(page->pnlCartellaCorrente.Path->text(), prezzi);

    // A click on any folder opens the file dialog there.
    Click(page->pnlCartellaCorrente.Panel);
    // The host records each folder the dialog is opened on.
    EXPECT_EQ(host.dialogFolders, QStringList{prezzi});

    host.currentFile.clear();
    page->Send(2);
    EXPECT_FALSE(page->pnlCartellaCorrente.Panel->isVisible());
}

TEST_F(ComputerTest, RowsLightInTheSchemesColours)
{
    const QString a = Folder("A");
    WriteSettings("[AGGIUNTE]\n01=" + a.toUtf8() + "\n");
    // Colour 5 in each style: hover gives RibbonColor(5, 3), press gives RibbonColor(5, 2), and
    // moving away gives the style's OfficeColor(style, 1).
    for (int style : {1, 2}) {
        SCOPED_TRACE(style);
        StyleOffice = style;
        ColorOffice = 5;
        Start();
        ClickPanel *row = page->pnlCartellaAggiunte[0].Panel;
        Hover(row);
        EXPECT_EQ(ColorOf(row), RibbonColor(5, 3));
        Press(row);
        EXPECT_EQ(ColorOf(row), RibbonColor(5, 2));
        Release(row);
        Hover(page->labelTitleCatelleRecenti);
        EXPECT_EQ(ColorOf(row), OfficeColor(style, 1));
    }
    EXPECT_EQ(host.dialogFolders, (QStringList{a, a})); // press and release: a click in each style
}

} // namespace
