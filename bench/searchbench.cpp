#include "searchbench.h"

#include "benchhost.h"
#include "extend.h"
#include "notifier.h"
#include "tboock.h"

#include <QElapsedTimer>

namespace {

// The search's closing message is counted instead of shown; the notifier
// in use before comes back afterwards.
class CountingNotifier : public Notifier {
public:
    CountingNotifier() : m_previous(&notifier()) { SetNotifier(this); }
    ~CountingNotifier() override { SetNotifier(m_previous); }
    void Warning(const QString &, const QString &) override { ++shown; }
    void Message(const QString &, const QString &) override { ++shown; }
    int Question(const QString &, const QString &, const QStringList &, int) override { return -1; }
    void Beep() override {}
    int shown = 0;

private:
    Notifier *m_previous;
};

} // namespace

QJsonObject SearchWholeBook(int workSlot, const QByteArray &text, const QByteArray &options)
{
    nMostraVoce = 1;
    BenchHost host(workSlot);
    TBoock book(host);
    OpenUpToChapters(book);
    ShowOnScreen(book, QSize());

    CountingNotifier messages;
    int hits = 0;
    QElapsedTimer timer;
    timer.start();
    while (book.UfcTrovaVoci("Avanti", text, options))
        ++hits;
    const double ms = Elapsed(timer);

    QJsonObject out;
    out.insert(QStringLiteral("search_hits"), hits);
    out.insert(QStringLiteral("search_ms"), ms);
    book.Send(BookCmdCloseDatabase);
    return out;
}
