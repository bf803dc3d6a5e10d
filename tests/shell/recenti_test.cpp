/*
 * Checks the recent-files list page against a settings file written for each test: which entries
 * it shows, how its rows sit and open, how the hover light moves between rows under each look, and
 * how rows grow with the scale factor. Each test writes the settings before calling Start, which
 * builds a new TRecenti on the fixture's host and shows it, so the list reads the file as it
 * stands at that moment. Rows are reached by key number, so Row(4) holds the entry under key 04.
 * The host records each opened path in opened, in click order.
 */
#include "looks.h"
#include "pagefixture.h"
#include "qtprint.h"
#include "urecenti.h"

#include <QLabel>

namespace {

class RecentiTest : public PageTest {
protected:
    // A list set up, coloured and loaded as its host does at start-up.
    void Start()
    {
        // Built anew on each call, so a test may call Start again after it changes the settings or
        // the look.
        list = std::make_unique<TRecenti>(host, nullptr);
        list->Send(0);
        list->Send(1);
        list->Send(5);
        Show(*list);
    }

    // Names of the shown rows from 1 to RowCount, in order. Hidden rows are skipped, so gaps in
    // the keys leave no gaps here.
    QStringList VisibleNames() const
    {
        QStringList names;
        for (int n = 1; n <= TRecenti::RowCount; ++n)
            if (list->Rows[n].Panel->isVisible())
                names << list->Rows[n].Name->text();
        return names;
    }

    ClickPanel *Row(int n) const { return list->Rows[n].Panel; }

    std::unique_ptr<TRecenti> list;
};

TEST_F(RecentiTest, WhatTheListShows)
{
    const QString lazio = File("Prezzari/Lazio 2023.trf");
    const QString umbria = File("Prezzari/umbria.elbz");
    const QString target = File("altrove/vero.trf");
    ASSERT_TRUE(QFile::link(target, data.filePath("Prezzari/collegato.trf")));
    ASSERT_TRUE(QFile::link(data.filePath("manca.trf"), data.filePath("Prezzari/rotto.trf")));
    QByteArray ini = "[RECENTI]\n"
                     "01=" + lazio.toUtf8() + "\n"
                     "02=   \n"
                     "03=" + data.filePath("Prezzari/sparito.trf").toUtf8() + "\n"
                     "04=" + data.filePath("Prezzari/collegato.trf").toUtf8() + "\n"
                     "05=" + data.filePath("Prezzari/rotto.trf").toUtf8() + "\n"
                     "06=" + data.filePath("Prezzari").toUtf8() + "\n"
                     "07=" + umbria.toUtf8() + "\n";
    // Twenty more keys, 08 to 27, each padded to two digits as the other keys are, and all naming
    // the Lazio file.
    for (int key = 8; key <= 27; ++key)
        ini += QString("%1=").arg(key, 2, 10, QLatin1Char('0')).toUtf8() + lazio.toUtf8() + "\n";
    WriteSettings(ini);
    Start();

    // Blank, vanished, broken links and folders are hidden; a link to a
    // file counts as that file; keys after 26 are never read.
    QStringList expected{"Lazio 2023.trf", "collegato.trf", "umbria.elbz"};
    // Nineteen entries, one for each key from 08 to 26, follow the three kept from keys 01 to 07.
    for (int key = 8; key <= 26; ++key)
        expected << "Lazio 2023.trf";
    EXPECT_EQ(VisibleNames(), expected);

    const PageWidgets::ListRow &first = list->Rows[1];
    EXPECT_EQ(first.Path->text(), data.filePath("Prezzari"));
    EXPECT_EQ(first.Name->toolTip(), first.Name->text());
    EXPECT_EQ(first.Path->toolTip(), first.Path->text());

    // Hidden rows take no room: the visible ones stand one under the other.
    EXPECT_EQ(Row(4)->y(), Row(1)->y() + Row(1)->height());
    EXPECT_EQ(Row(7)->y(), Row(4)->y() + Row(4)->height());

    // A click anywhere on a row opens its file.
    Click(Row(4));
    QTest::mouseClick(Row(1), Qt::LeftButton, {}, first.Name->geometry().center());
    // Clicks arrive in the order made, and the link opens under its own path, not its target's.
    EXPECT_EQ(host.opened, (QStringList{data.filePath("Prezzari/collegato.trf"), lazio}));
}

TEST_F(RecentiTest, EmptyLists)
{
    const QByteArray cases[] = {
        "",                                   // no settings file at all
        "[INTERFACCIA]\nStyle=1\n",           // no section
        "[RECENTI]\n01=\n02=\n",              // empty values
        "[RECENTI]\n01=solo-un-nome.trf\n",   // a name without a folder that is not there
    };
    for (const QByteArray &ini : cases) {
        SCOPED_TRACE(ini.toStdString());
        // Removed each round so that the case with no text finds no file left by the case before
        // it.
        QFile::remove(ScDataPath + "Librenza.ini");
        if (!ini.isEmpty())
            WriteSettings(ini);
        Start();
        EXPECT_TRUE(VisibleNames().isEmpty());
    }
}

TEST_F(RecentiTest, ANameWithoutAFolderOpensAsItWasRead)
{
    File("qui.trf");
    const QString cwd = QDir::currentPath();
    // The bare name is looked up against the current folder when the list loads, so the folder is
    // changed only around Start. The click afterwards still passes the name as it was read.
    QDir::setCurrent(data.path());
    WriteSettings("[RECENTI]\n01=qui.trf\n");
    Start();
    QDir::setCurrent(cwd);
    ASSERT_EQ(VisibleNames(), QStringList{"qui.trf"});
    EXPECT_EQ(list->Rows[1].Path->text(), "");
    Click(Row(1));
    EXPECT_EQ(host.opened, QStringList{"qui.trf"});
}

TEST_F(RecentiTest, LightMovesFromRowToRow)
{
    QByteArray ini = "[RECENTI]\n";
    for (int key = 1; key <= 3; ++key)
        ini += "0" + QByteArray::number(key) + "=" + File(QString("f%1.trf").arg(key)).toUtf8() + "\n";
    WriteSettings(ini);
    struct Case {
        int style, scheme;
        QColor hover, pressed;
    };
    // Under style 1 the light follows the scheme's ribbon colours; styles 2 and 3 use the same
    // greys whatever the scheme.
    const Case cases[] = {
        {1, 1, RibbonColor(1, 3), RibbonColor(1, 2)},
        {1, 4, RibbonColor(4, 3), RibbonColor(4, 2)},
        {2, 4, QColor(0xC6C6C6), QColor(0xB1B1B1)},
        {3, 7, QColor(0xC6C6C6), QColor(0xB1B1B1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " scheme " << c.scheme);
        StyleOffice = c.style;
        ColorOffice = c.scheme;
        Start();
        const QColor normal = OfficeColor(c.style, 1);

        Press(Row(2));
        EXPECT_EQ(ColorOf(Row(2)), c.pressed);
        EXPECT_EQ(Last_Obj, 3);
        Release(Row(2));
        // Cleared after the press so that the hover below must set it to 3 again by itself.
        Last_Obj = 0;
        Hover(Row(2));
        EXPECT_EQ(ColorOf(Row(2)), c.hover);
        EXPECT_EQ(Last_Obj, 3);
        EXPECT_EQ(list->Rows[2].Panel->grab().toImage().pixelColor(60, 10), c.hover); // drawn, not only set

        Hover(Row(3));
        EXPECT_EQ(ColorOf(Row(2)), normal);
        EXPECT_EQ(ColorOf(Row(3)), c.hover);
        EXPECT_EQ(list->LastRow, 3);

        // The list's background below the rows puts the light out.
        Hover(list->pnlRecenti, {50, list->pnlRecenti->height() - 5});
        EXPECT_EQ(ColorOf(Row(3)), normal);
        // Putting the light out does not move LastRow off the last row lit.
        EXPECT_EQ(list->LastRow, 3);

        // So does the host's command.
        Hover(Row(1));
        list->Send(4);
        EXPECT_EQ(ColorOf(Row(1)), normal);
    }
}

TEST_F(RecentiTest, RowsFollowTheScale)
{
    nFattoreScala = 1.5;
    WriteSettings("[RECENTI]\n01=" + File("a.trf").toUtf8() + "\n");
    Start();
    EXPECT_EQ(Row(1)->height(), 66);
    // At scale 1.5 the image is int(67.5) + 18 = 85 pixels wide.
    EXPECT_EQ(list->Rows[1].Image->width(), int(45 * 1.5) + 2 * 9);
}

} // namespace
