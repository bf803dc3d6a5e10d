/*
 * Tests the find dialog against a RecordingBook, whose Update override logs each command code it
 * receives together with the three global search variables as they are at that moment. Each test
 * drives the dialog's line edit, buttons, menu items or keys, then compares the logged codes and
 * requests, so the order of commands matters as much as their content. The book is declared before
 * the dialog, so the dialog is destroyed first and never outlives the book it sends to.
 */
#include "extend.h"
#include "frame.h"
#include "qtprint.h"
#include "tboock.h"
#include "utrova.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A book that records the commands it is sent, with the search variables
// as they were at each.
class RecordingBook : public TFrame {
public:
    // Runs once for each command the book is sent, with Tag holding that command's code, so the
    // list records the sequence.
    void Update() override
    {
        codes.append(Tag);
        // Joined with "|" so that one string checks the operation, the text and the option digits
        // together, for example "Avanti|muro|0100".
        requests.append(cOpeSearch + "|" + cTxtSearch + "|" + cPrmSearch);
    }
    QList<int> codes;
    QList<QByteArray> requests;
};

class FindDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before the dialog exists, so a text left by an earlier test cannot show up in
        // this test's requests.
        cOpeSearch.clear();
        cTxtSearch.clear();
        cPrmSearch.clear();
        dialog = std::make_unique<TdlgTrova>(book);
        // dlgTrova is the shared pointer that the last test expects to fall back to nullptr when
        // the dialog is destroyed.
        dlgTrova = dialog.get();
    }

    bool Enabled() const
    {
        // The two buttons must always agree; the check inside reports any mismatch, and the return
        // value lets callers test the pair as one.
        EXPECT_EQ(dialog->BitBtnAvanti->isEnabled(), dialog->BitBtnPrecedente->isEnabled());
        return dialog->BitBtnAvanti->isEnabled();
    }

    RecordingBook book;
    std::unique_ptr<TdlgTrova> dialog;
};

TEST_F(FindDialogTest, TheButtonsWantMoreThanOneByte)
{
    EXPECT_FALSE(Enabled());
    // The rule counts bytes, not characters: "è" is two bytes in UTF-8 and so enables the buttons,
    // while "a" and " " do not.
    const std::pair<QString, bool> cases[] = {
        {"", false}, {"a", false}, {" ", false}, {QString::fromUtf8("è"), true}, {"ab", true}, {"a ", true},
    };
    for (const auto &[text, enabled] : cases) {
        dialog->CBoxTrova->setText(text);
        EXPECT_EQ(Enabled(), enabled) << text.toStdString();
    }
}

TEST_F(FindDialogTest, OptionString)
{
    // Each check item owns one digit: Parola intera sets the second and Spazi the fourth, giving
    // "0101"; a second Spazi clears the fourth again, giving "1110".
    EXPECT_EQ(dialog->GetParametri(), "0000");
    dialog->MnuParolaIntera->trigger();
    dialog->MnuSpazi->trigger();
    EXPECT_EQ(dialog->GetParametri(), "0101");
    dialog->MnuMaiucoleMinuscole->trigger();
    dialog->MnuPunteggiatura->trigger();
    dialog->MnuSpazi->trigger();
    EXPECT_EQ(dialog->GetParametri(), "1110");
    EXPECT_TRUE(book.codes.isEmpty()); // a check item only toggles
}

TEST_F(FindDialogTest, ButtonsAndEnterSendTheSearch)
{
    dialog->MnuParolaIntera->trigger();
    dialog->CBoxTrova->setText("muro");
    QTest::mouseClick(dialog->BitBtnAvanti, Qt::LeftButton);
    QTest::mouseClick(dialog->BitBtnPrecedente, Qt::LeftButton);
    dialog->MnuAvanti->trigger();
    // Enter ends the last search before it starts a new one forwards.
    QTest::keyClick(dialog->CBoxTrova, Qt::Key_Return);
    // Enter sends EndFind before its Find, so it costs two codes where a button or menu item costs
    // one.
    EXPECT_EQ(book.codes, (QList<int>{BookCmdFind, BookCmdFind, BookCmdFind, BookCmdEndFind, BookCmdFind}));
    // EndFind is logged with the variables still set, and Precedente keeps the option string
    // "0100" that the Avanti searches use.
    EXPECT_EQ(book.requests, (QList<QByteArray>{"Avanti|muro|0100", "Precedente|muro|0100", "Avanti|muro|0100",
                                                "Avanti|muro|0100", "Avanti|muro|0100"}));
}

// The buttons are off for an empty or one-byte text, but Enter searches.
TEST_F(FindDialogTest, EnterSearchesWhateverTheText)
{
    // An empty text sends both commands too, giving "Avanti||0000" as the request.
    QTest::keyClick(dialog->CBoxTrova, Qt::Key_Return);
    dialog->CBoxTrova->setText("a");
    QTest::keyClick(dialog->CBoxTrova, Qt::Key_Enter);
    EXPECT_EQ(book.codes, (QList<int>{BookCmdEndFind, BookCmdFind, BookCmdEndFind, BookCmdFind}));
    EXPECT_EQ(book.requests[1], "Avanti||0000");
    EXPECT_EQ(book.requests[3], "Avanti|a|0000");
}

// While a walk runs the book's Tag says so: nothing is sent to it.
TEST_F(FindDialogTest, NothingIsSentWhileAWalkRuns)
{
    dialog->CBoxTrova->setText("muro");
    // Both searching states block every path: the button, Enter and the menu item alike.
    for (int state : {BookStateSearching, BookStateSearchCancelled}) {
        book.Tag = state;
        QTest::mouseClick(dialog->BitBtnAvanti, Qt::LeftButton);
        QTest::keyClick(dialog->CBoxTrova, Qt::Key_Return);
        dialog->MnuPrecedente->trigger();
        EXPECT_EQ(book.Tag, state);
    }
    EXPECT_TRUE(book.codes.isEmpty());
    // Even the search variables stay unset, so nothing is prepared for a later send.
    EXPECT_TRUE(cOpeSearch.isEmpty());
}

TEST_F(FindDialogTest, ShowingPlacesTheDialogAndClosingEndsTheSearch)
{
    // Each show asks the book to place the dialog, and each close ends the search.
    dialog->show();
    EXPECT_EQ(book.codes, (QList<int>{BookCmdPlaceFindDialog}));
    dialog->close();
    EXPECT_EQ(book.codes, (QList<int>{BookCmdPlaceFindDialog, BookCmdEndFind}));
    dialog->show();
    EXPECT_EQ(book.codes.last(), BookCmdPlaceFindDialog);
}

// Closed while a walk runs: the walk is asked to stop, and the search ends
// once it has.
TEST_F(FindDialogTest, ClosingDuringAWalkWaitsForIt)
{
    dialog->show();
    book.codes.clear();
    book.Tag = BookStateSearching;
    dialog->close();
    // Instead of ending the search, closing only turns Tag into the cancelled state.
    EXPECT_EQ(book.Tag, BookStateSearchCancelled);
    // While Tag still says a walk runs, nothing is sent.
    QTest::qWait(50);
    EXPECT_TRUE(book.codes.isEmpty());
    book.Tag = BookCmdActivate; // the walk is over
    // Polls until the dialog notices the walk is over and sends its single EndFind.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !book.codes.isEmpty(); }));
    EXPECT_EQ(book.codes, (QList<int>{BookCmdEndFind}));
    QTest::qWait(50);
    EXPECT_EQ(book.codes.size(), 1);
}

TEST_F(FindDialogTest, TheOptionsMenuOpensUnderTheTextField)
{
    dialog->show();
    QTest::mouseClick(dialog->BitBtnAvanzate, Qt::LeftButton);
    EXPECT_TRUE(dialog->popUpTrova->isVisible());
    // With an empty text the menu's search items are disabled, matching the buttons.
    EXPECT_FALSE(dialog->MnuAvanti->isEnabled());
    EXPECT_FALSE(dialog->MnuPrecedente->isEnabled());
    const QPoint under = dialog->CBoxTrova->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(dialog->popUpTrova->pos().x(), under.x());
    // The menu's left edge matches the text field, and its top sits one pixel below
    // BitBtnAvanzate's bottom.
    EXPECT_EQ(dialog->popUpTrova->pos().y(),
              dialog->mapToGlobal(QPoint(0, dialog->BitBtnAvanzate->geometry().bottom() + 1)).y());
    dialog->popUpTrova->hide();

    dialog->CBoxTrova->setText("muro");
    QTest::mouseClick(dialog->BitBtnAvanzate, Qt::LeftButton);
    EXPECT_TRUE(dialog->MnuAvanti->isEnabled());
    EXPECT_TRUE(dialog->MnuPrecedente->isEnabled());
    dialog->popUpTrova->hide();
    EXPECT_EQ(book.codes, (QList<int>{BookCmdPlaceFindDialog})); // the marks stay
}

TEST_F(FindDialogTest, TheSharedPointerForgetsADialogThatIsGone)
{
    dialog.reset();
    EXPECT_EQ(dlgTrova, nullptr);
}

} // namespace
