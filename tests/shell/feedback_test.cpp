/*
 * Checks the feedback page, which has three rows of buttons. Clicking any part of a row's button
 * hands a mailto message with its own subject and body to the fake launcher, which records each
 * address. The support address can be overridden by a setting, and when the launcher reports
 * failure the user gets one warning. The second test sends style and scheme changes as commands
 * and checks each button's size, image offset and colours. Start must run first in each test,
 * because page is null until it builds the page.
 */
#include "fakenotifier.h"
#include "looks.h"
#include "pagefixture.h"
#include "pagewidgets.h"
#include "qtprint.h"
#include "ufeedback.h"

#include <QLabel>
#include <QUrlQuery>

namespace {

class FeedbackTest : public PageTest {
protected:
    void Start()
    {
        // The page has no parent, so the unique_ptr alone owns it, and commands 0 and 1 reach it
        // before it is shown.
        page = std::make_unique<TFeedback>(nullptr);
        page->Send(0);
        page->Send(1);
        Show(*page);
    }

    std::unique_ptr<TFeedback> page;
};

TEST_F(FeedbackTest, EachButtonPreparesItsMessage)
{
    Start();
    // The client area, the label and the image each count as the button: three clicks on rows 0, 1
    // and 2 give three opened addresses, in that order.
    Click(page->Rows[0].btn->Client);
    Click(page->Rows[1].btn->Label);
    Click(page->Rows[2].btn->Image);
    // Fully encoded, a space is %20, an apostrophe %27, a comma %2C and a question mark %3F, and
    // every body ends in a line feed followed by two carriage-return/line-feed pairs written the
    // other way round.
    const QString encoded[] = {
        "mailto:supporto@calvenara.it?subject=Mi%20piace%20qualcosa&body=Ci%20fa%20piacere%20sapere%20quanto%20i%20"
        "cambiamenti%20introdotti%20risultano%20utili.%0A%0D%0A%0D",
        "mailto:supporto@calvenara.it?subject=Non%20mi%20piace%20qualcosa&body=Se%20c%27e%27%20un%20problema%2C%20"
        "vorremmo%20saperlo%20per%20correggerlo.%0A%0D%0A%0D",
        "mailto:supporto@calvenara.it?subject=Ho%20un%20suggerimento&body=Si%20ha%20un%27idea%20per%20una%20nuova%20"
        "caratteristica%20o%20un%20miglioramento%3F%0A%0D%0A%0D",
    };
    ASSERT_EQ(launcher.opened.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(launcher.opened[i].toString(QUrl::FullyEncoded), encoded[i]);
    // Read back, the frown's body keeps its apostrophes.
    EXPECT_EQ(QUrlQuery(launcher.opened[1]).queryItemValue("body", QUrl::FullyDecoded),
              "Se c'e' un problema, vorremmo saperlo per correggerlo.\n\r\n\r");
    // The label on screen keeps the accented è, while the mail body spells it as e followed by an
    // apostrophe.
    EXPECT_EQ(page->Rows[1].lblDown->text(), QString::fromUtf8("Se c'è un problema, vorremmo saperlo per correggerlo."));

    // The support address is a setting.
    WriteSettings("[PRODOTTO]\nSupporto=aiuto@example.org\n");
    Click(page->Rows[0].btn->Client);
    EXPECT_TRUE(launcher.opened.last().toString().startsWith("mailto:aiuto@example.org?subject=Mi"));

    // No mail client to hand the message to: the user is told.
    FakeNotifier notifier;
    // With result false the fake launcher reports that nothing could be opened.
    launcher.result = false;
    Click(page->Rows[2].btn->Client);
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].text,
              "Impossibile aprire il programma di posta elettronica per scrivere a aiuto@example.org.");
}

TEST_F(FeedbackTest, ButtonsTakeTheStyle)
{
    Start();
    // Style 3 gives 122-pixel buttons with the image at x 44; styles 2 and 1 give 92 and 29. The
    // loop ends on style 1, which the checks after it rely on.
    for (int style : {3, 2, 1}) {
        SCOPED_TRACE(style);
        StyleOffice = style;
        page->Send(1);
        QCoreApplication::processEvents();
        EXPECT_EQ(ColorOf(page->pnlFeedback), OfficeColor(style, 1));
        for (const TFeedback::FeedbackRow &row : page->Rows) {
            EXPECT_EQ(row.btn->width(), style == 3 ? 122 : 92);
            EXPECT_EQ(row.btn->Image->x(), style == 3 ? 44 : 29);
        }
    }
    // Lit and put out again by the command that lights them all.
    ColorOffice = 4;
    // Command 6 lights every row. With scheme 4 and style 1 the client area is left with no colour
    // of its own, and the left line takes OfficeColor(1, 3).
    page->Send(6);
    for (const TFeedback::FeedbackRow &row : page->Rows) {
        EXPECT_FALSE(ColorOf(row.btn->Client).isValid());
        EXPECT_EQ(ColorOf(row.btn->LineLeft), OfficeColor(1, 3));
    }
}

} // namespace
