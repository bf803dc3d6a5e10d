#include "errorhandler.h"

#include "apperror.h"
#include "fakenotifier.h"
#include "global.h"
#include "qtprint.h"
#include "umain.h"
#include "workfolders.h"

#include <QDir>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A widget whose handlers fail as the test says.
class FailingWidget : public QWidget {
public:
    std::function<void()> onEvent;
    std::function<void()> onShow;
    int handled = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            ++handled;
            if (onEvent)
                onEvent();
            return true;
        }
        return QWidget::event(e);
    }
    void showEvent(QShowEvent *) override
    {
        if (onShow)
            onShow();
    }
};

void SendUserEvent(QObject *to)
{
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(to, &event);
}

// The test programs run under the program's own application object.
TEST(ErrorHandler, TheApplicationIsTheProgramsOwn)
{
    EXPECT_NE(dynamic_cast<TApplication *>(QCoreApplication::instance()), nullptr);
}

// A failure no routine catches is shown once, in Italian, and the program
// goes on: the same widget handles the next event.
TEST(ErrorHandler, AFailureInAnEventIsShownAndTheProgramGoesOn)
{
    const struct {
        const char *what;
        std::function<void()> fail;
        QString text;
    } cases[] = {
        {"the program's own", [] { throw AppError("Campo MANUFATTO non trovato nella tabella Voci"); },
         "Campo MANUFATTO non trovato nella tabella Voci"},
        {"any other", [] { throw std::runtime_error("vector::_M_range_check"); },
         "Errore imprevisto: vector::_M_range_check"},
        {"out of memory", [] { throw std::bad_alloc(); }, "Memoria insufficiente per completare l'operazione."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeNotifier notifier;
        FailingWidget widget;
        widget.onEvent = c.fail;
        EXPECT_NO_THROW(SendUserEvent(&widget));
        ASSERT_EQ(notifier.shown.size(), 1);
        EXPECT_EQ(notifier.shown[0].kind, FakeNotifier::Kind::Warning);
        EXPECT_EQ(notifier.shown[0].title, NameApp);
        EXPECT_EQ(notifier.shown[0].text, c.text);
        widget.onEvent = nullptr;
        SendUserEvent(&widget);
        EXPECT_EQ(widget.handled, 2);
        EXPECT_EQ(notifier.shown.size(), 1);
    }
}

// Failures from a timer, from showing a window, and from a queued call
// reach the handler too.
TEST(ErrorHandler, FailuresFromTimersAndShowingAreCaught)
{
    FakeNotifier notifier;
    FailingWidget widget;
    widget.onShow = [] { throw AppError("mostra"); };
    EXPECT_NO_THROW(widget.show());
    EXPECT_TRUE(widget.isVisible());
    QTimer::singleShot(0, &widget, [] { throw AppError("timer"); });
    QMetaObject::invokeMethod(&widget, [] { throw AppError("chiamata"); }, Qt::QueuedConnection);
    EXPECT_NO_THROW(QCoreApplication::processEvents());
    QStringList texts;
    for (const FakeNotifier::Shown &s : notifier.shown)
        texts.append(s.text);
    EXPECT_EQ(texts, QStringList({"mostra", "timer", "chiamata"}));
}

// A failure that comes while a failure's message is on the screen (a box
// that keeps failing, say) is not shown again.
TEST(ErrorHandler, AFailureWhileOneIsShownIsNotShownAgain)
{
    FailingWidget widget;
    widget.onEvent = [] { throw AppError("ancora"); };
    class Repeating : public FakeNotifier {
    public:
        explicit Repeating(QWidget *w) : widget(w) {}
        void Warning(const QString &title, const QString &text) override
        {
            FakeNotifier::Warning(title, text);
            SendUserEvent(widget); // fails again while the box is up
        }
        QWidget *widget;
    } notifier(&widget);
    SendUserEvent(&widget);
    EXPECT_EQ(widget.handled, 2);
    EXPECT_EQ(notifier.shown.size(), 1);
}

// A failure as the program starts, which leaves no window, is shown and
// ends the program with a status that is not 0; the main window made so
// far takes its work folder with it.
TEST(ErrorHandler, AFailureAtTheStartEndsTheProgramCleanly)
{
    QTemporaryDir data;
    GlobalStartup(data.filePath("librenza"));
    TFrmAvvio::ShowSplash = false;
    FakeNotifier notifier;
    QString work;
    const int status = GuardedRun([&work]() -> int {
        TFrmAvvio window;
        window.WorkFolderHeld = WorkFolder::Claim(WorkBase(), "TRF");
        work = window.WorkFolderHeld->Path();
        QFile(work + "/Tariffa.trf").open(QIODevice::WriteOnly);
        throw AppError("Impossibile creare la directory:\r\n/nessuna");
    });
    EXPECT_EQ(status, 1);
    ASSERT_EQ(notifier.shown.size(), 1);
    EXPECT_EQ(notifier.shown[0].text, "Impossibile creare la directory:\r\n/nessuna");
    EXPECT_FALSE(work.isEmpty());
    EXPECT_FALSE(QDir(work).exists());

    EXPECT_EQ(GuardedRun([] { return 0; }), 0);
    EXPECT_EQ(notifier.shown.size(), 1);
}

} // namespace
