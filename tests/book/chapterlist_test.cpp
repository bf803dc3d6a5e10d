#include "bookfixture.h"

#include <QTreeWidget>

namespace {

// The tree as indented lines: two blanks a level.
QStringList Tree(QTreeWidget *tree)
{
    QStringList lines;
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *node, int depth) {
        lines.append(QString(2 * depth, QLatin1Char(' ')) + node->text(0));
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines;
}

QStringList Keys(const ChapterRowList &list)
{
    QStringList keys;
    for (const ChapterRow &row : list)
        keys.append(QString::fromUtf8(row.key + "=" + row.title));
    return keys;
}

QByteArray Repeated(const QByteArray &character, int times)
{
    QByteArray text;
    for (int i = 0; i < times; ++i)
        text += character;
    return text;
}

class ChapterListTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        QList<QByteArray> titles;
        for (int k = 1; k <= 2997; ++k)
            titles.append("T" + QByteArray::number(k));
        titles[1] = "*Due";               // level 1, slot 2: CORPO set
        titles[999 + 1] = "Sotto    quattro"; // level 2, slot 2
        titles[999 + 2] = "Tre   blank";    // level 2, slot 3
        // Titles of 300 characters (level 1, slots 4 to 6) of one, two,
        // three and four bytes.
        titles[3] = QByteArray(300, 'a');
        titles[4] = Repeated("\xC3\xA8", 300);                       // è
        titles[5] = "a" + Repeated("\xF0\x9D\x84\x9E", 200) + Repeated("\xE2\x82\xAC", 99); // clefs, then €
        list->AddCapitoli(titles);
    }
};

TEST_F(ChapterListTest, ChaptersInTreeOrderWithTheirHeadings)
{
    list->AddVoci({{"001", "A", "1"}, {"001002", "A", "2"}, {"001002003", "A", "3"}, {"002", "A", "4"},
                   {"002003", "A", "5"}, {"000", "A", "6"}});
    OpenBook();
    EXPECT_EQ(Keys(book->ChapterList),
              (QStringList{"1001=T1", "1001002=Sotto  quattro", "1001002003=T2001", "2002=*Due", "1002003=Tre  blank"}));
    EXPECT_EQ(Tree(book->TreeViewCapitoli),
              (QStringList{"CAPITOLI", "  T1", "    Sotto  quattro", "      T2001", "  *Due", "    Tre  blank"}));
    EXPECT_EQ(book->NodeData, (QList<int>{0, 1, 2, 3, 4}));
    // The root, drawn bold, is selected and only the first level shows.
    QTreeWidgetItem *root = book->TreeViewCapitoli->topLevelItem(0);
    EXPECT_TRUE(root->font(0).bold());
    EXPECT_FALSE(root->child(0)->font(0).bold());
    EXPECT_EQ(book->TreeViewCapitoli->currentItem(), root);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_FALSE(root->child(0)->isExpanded());
    EXPECT_EQ(book->ProgressBarTrova->maximum(), 4);
}

TEST_F(ChapterListTest, BadGroupsAreSkippedAndOrphansHangFromTheRoot)
{
    list->AddVoci({
        {"001", "A", "1"},
        {"0A1002", "A", "2"},  // level 1 is no number: only its level-2 chapter
        {"001003", "A", "3"},
        {"999004", "A", "4"},  // group 999 names no level-1 chapter
        {"003001", "A", "5"},  // two chapters with one title: level 2, slot 1
        {"007001", "A", "6"},
    });
    OpenBook();
    EXPECT_EQ(Keys(book->ChapterList),
              (QStringList{"1001=T1", "1001003=Tre  blank", "1003=T3", "1003001=T1000", "1007=T7", "1007001=T1000",
                           "10A1002=Sotto  quattro", "1999004=T1003"}));
    EXPECT_EQ(Tree(book->TreeViewCapitoli),
              (QStringList{"CAPITOLI", "  T1", "    Tre  blank", "  T3", "    T1000", "  T7", "    T1000",
                           "  Sotto  quattro", "  T1003"}));
}

// The shell's opening migrates the list, closes and opens it again and
// builds the chapters; the chapter codes read meanwhile on a connection of
// their own make the same tree and sponsor pictures.
TEST_F(ChapterListTest, CodesReadAheadMakeTheSameChapters)
{
    list->AddVoci({{"001", "A", "1"}, {"001002", "A", "2"}, {"001002003", "A", "3"}, {"002", "A", "4"},
                   {"002003", "A", "5"}, {"000", "A", "6"}});
    list->AddPicture("002", "png", PictureBytes("PNG"));
    list->AddPicture("<TITOLO>", "png", PictureBytes("PNG"));
    OpenBook();
    const QStringList keys = Keys(book->ChapterList);
    const QStringList tree = Tree(book->TreeViewCapitoli);
    const QList<QByteArray> sponsors = book->SponsorCodes;
    ASSERT_EQ(sponsors, (QList<QByteArray>{"002", "<TITOLO>"}));

    for (int code : {BookCmdCloseDatabase, BookCmdClear, BookCmdOpenDatabase, BookCmdMigrateSchema,
                     BookCmdCloseDatabase, BookCmdOpenDatabase, BookCmdBuildChapters})
        Command(code);
    EXPECT_EQ(Keys(book->ChapterList), keys);
    EXPECT_EQ(Tree(book->TreeViewCapitoli), tree);
    EXPECT_EQ(book->SponsorCodes, sponsors);
}

// A title keeps its first 255 characters, however many bytes each takes:
// no character is split.
TEST_F(ChapterListTest, LongTitlesKeepTheirFirst255Characters)
{
    list->AddVoci({{"004", "A", "1"}, {"005", "A", "2"}, {"006", "A", "3"}});
    OpenBook();
    ASSERT_EQ(book->ChapterList.size(), 3);
    EXPECT_EQ(book->ChapterList[0].title, QByteArray(255, 'a'));
    EXPECT_EQ(book->ChapterList[1].title, Repeated("\xC3\xA8", 255));
    EXPECT_EQ(book->ChapterList[2].title, "a" + Repeated("\xF0\x9D\x84\x9E", 200) + Repeated("\xE2\x82\xAC", 54));
    for (const ChapterRow &row : std::as_const(book->ChapterList))
        EXPECT_EQ(QString::fromUtf8(row.title).toUtf8(), row.title); // whole characters only
}

TEST_F(ChapterListTest, ListWithoutChapterCodes)
{
    list->AddVoci({{"", "A", "1"}});
    OpenBook();
    ASSERT_EQ(book->ChapterList.size(), 1);
    EXPECT_EQ(book->ChapterList[0].key, "0");
    EXPECT_EQ(book->ChapterList[0].title, "VOCI DI TARIFFA");
    EXPECT_EQ(Tree(book->TreeViewCapitoli), QStringList{"CAPITOLI"});
    // The one chapter fills the bar: an empty range would draw a busy one.
    EXPECT_EQ(book->ProgressBarTrova->maximum(), 1);
    EXPECT_EQ(book->ProgressBarTrova->value(), 1);
}

} // namespace
