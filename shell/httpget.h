#pragma once

// One HTTP GET of an http or https address, with a time limit and a cap on
// the reply's body. Only a reply with status 200 is an answer; anything
// else (no connection, the time limit, another status, a body over the
// cap, a request given up) is a failure with an Italian text that says
// which.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class QNetworkReply;

// How long a request may take in all (tests shorten it).
inline std::chrono::milliseconds HttpTimeLimit{std::chrono::seconds(30)};
// The largest body taken.
inline constexpr qsizetype HttpBodyCap = 256 * 1024;

struct HttpAnswer {
    bool ok = false;
    QByteArray body; // the body of a reply with status 200
    QString failure; // why there is no answer
};

// A request that runs while the event loop turns; finished() comes once,
// always after the constructor has returned.
class HttpRequest : public QObject {
    Q_OBJECT
public:
    explicit HttpRequest(const QNetworkRequest &request, QObject *parent = nullptr);
    ~HttpRequest() override;

    bool Done() const { return m_done; }
    const HttpAnswer &Answer() const { return m_answer; }
    // Gives the request up: it finishes at once, as a failure.
    void Abort();

signals:
    void finished();

private:
    void Read();
    void Replied();
    void Finish(bool ok, const QString &failure);

    QNetworkAccessManager m_manager;
    QNetworkReply *m_reply = nullptr;
    QTimer m_limit;
    bool m_timedOut = false;
    bool m_tooLong = false;
    bool m_aborted = false;
    bool m_done = false;
    HttpAnswer m_answer;
};

// The request made and waited for in a local event loop that holds the
// user's input back (see InputHold): the windows keep repainting and no
// command can start until the answer or the failure comes; the window's
// close button still takes the pointer.
HttpAnswer HttpGet(const QNetworkRequest &request);

// Gives up every request that HttpGet waits for: each wait ends at once
// (the program is closing).
void AbortHttpWaits();
