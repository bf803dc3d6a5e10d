#include "bookfixture.h"
#include "pagegrid.h"

#include <QTest>

namespace {

class CommandsTest : public BookFixture {
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        list->AddNumberedCapitoli(2997);
    }
};

TEST_F(CommandsTest, CodesWithoutActionChangeNothing)
{
    list->AddVoci({{"001", "A", "1"}});
    OpenBook();
    Command(BookCmdActivate);
    const BookRowList rows = book->BookRows;
    const BookPageList pages = book->BookPages;
    for (int code : {2, 3, 5, 11, 12, 13, 24, 30, -1}) {
        Command(code);
        EXPECT_EQ(book->Tag, code); // the code stays in Tag
        EXPECT_EQ(book->BookRows, rows);
        EXPECT_EQ(book->BookPages, pages);
        EXPECT_TRUE(book->Db.IsOpen());
    }
}

TEST_F(CommandsTest, ClearEmptiesBothPagesAndCloseClosesTheList)
{
    list->AddVoci({{"001", "A", "1"}});
    OpenBook();
    book->StringGridLibroLeft->SetRowCount(5);
    book->StringGridLibroRight->SetRowCount(3);
    Command(BookCmdClear);
    EXPECT_EQ(book->StringGridLibroLeft->RowCount(), 1);
    EXPECT_EQ(book->StringGridLibroRight->RowCount(), 1);
    Command(BookCmdCloseDatabase);
    EXPECT_FALSE(book->Db.IsOpen());
}

TEST_F(CommandsTest, FocusGoesToTheActivePage)
{
    list->AddPicture("<TITOLO>", "png", PictureBytes("PNG"));
    list->AddVoci({{"001", "A", "1"}});
    OpenBook();
    book->resize(900, 600);
    book->show();
    book->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(book.get()));
    Command(BookCmdActivate);
    Command(BookCmdFocusPage);
    EXPECT_EQ(book->ActiveSide, 2); // a cover sponsor: the right page
    EXPECT_TRUE(book->StringGridLibroRight->hasFocus());
}

} // namespace
