/*
 * Checks QtNotifier's question box and the process-wide notifier() accessor. whenShown queues an
 * action that runs inside the modal box's event loop, so the blocking call inside Question can be
 * driven from the test. The second test checks that a FakeNotifier becomes the notifier while it
 * exists, and that the previous notifier comes back when it is destroyed.
 */
#include "notifier.h"

#include "../fakenotifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Acts on the message box as soon as it is shown, so exec() returns.
void whenShown(std::function<void(QMessageBox *)> act)
{
    // A zero-delay timer fires on the next pass of an event loop, which here is the box's own. The
    // action must therefore be queued before Question is called.
    QTimer::singleShot(0, [act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(box);
    });
}

TEST(NotifierTest, QtQuestionGivesTheIndexOfTheButtonChosen)
{
    QtNotifier qt;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenShown([&format, &icon](QMessageBox *box) {
        format = box->textFormat();
        icon = box->icon();
        EXPECT_EQ(box->buttons().size(), 3);
        for (QAbstractButton *b : box->buttons())
            if (b->text() == "Annulla")
                b->click();
    });
    // "Annulla" is the third button, so the answer is 2. The markup must be shown as plain text.
    EXPECT_EQ(qt.Question("Titolo", "<b>file</b>", {"Sì", "No", "Annulla"}), 2);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Information); // the update check's questions are information boxes

    whenShown([](QMessageBox *box) { box->reject(); });
    // Closing the box without choosing a button gives -1.
    EXPECT_EQ(qt.Question("Titolo", "testo", {"Sì", "No"}), -1);

    // Enter answers with the default button.
    whenShown([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(qt.Question("Titolo", "testo", {"No", "Sì"}, 1), 1);
}

TEST(NotifierTest, TheInstalledNotifierIsUsedUntilItGoes)
{
    Notifier *qt = &notifier();
    {
        FakeNotifier fake;
        fake.answers = {1};
        EXPECT_EQ(&notifier(), &fake);
        EXPECT_EQ(notifier().Question("T", "Q", {"a", "b"}), 1);
        // With its answers used up, the fake gives -1.
        EXPECT_EQ(notifier().Question("T", "Q", {"a", "b"}), -1);
        notifier().Beep();
        EXPECT_EQ(fake.beeps, 1);
        ASSERT_EQ(fake.shown.size(), 2);
        EXPECT_EQ(fake.shown[0].buttons, QStringList({"a", "b"}));
    }
    EXPECT_EQ(&notifier(), qt);
}

} // namespace
