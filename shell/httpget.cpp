#include "httpget.h"

#include "inputhold.h"

#include <QEventLoop>
#include <QNetworkReply>

namespace {

// The requests that HttpGet waits for.
QList<HttpRequest *> waited;

bool WebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QString NetworkFailure(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("il server ha rifiutato la connessione.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("il server non è stato trovato.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("la connessione sicura con il server non è riuscita.");
    default:
        return QStringLiteral("errore di rete %1.").arg(int(error));
    }
}

} // namespace

HttpRequest::HttpRequest(const QNetworkRequest &request, QObject *parent) : QObject(parent)
{
    if (!WebAddress(request.url())) {
        QTimer::singleShot(0, this, [this] { Finish(false, QStringLiteral("l'indirizzo del server non è valido.")); });
        return;
    }
    m_reply = m_manager.get(request);
    // The network thread takes no more of the body than the cap ahead of
    // what is read here: without it, a body without a length (chunked)
    // piles up as fast as it comes, before the cap is checked and after
    // the transfer is aborted.
    m_reply->setReadBufferSize(HttpBodyCap);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpRequest::Read);
    connect(m_reply, &QNetworkReply::finished, this, &HttpRequest::Replied);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        m_reply->abort();
    });
    m_limit.start(HttpTimeLimit);
}

// A request given up before its answer: the reply goes with the manager and
// tells this object nothing more.
HttpRequest::~HttpRequest()
{
    if (m_reply)
        m_reply->disconnect(this);
}

void HttpRequest::Abort()
{
    if (m_done)
        return;
    if (!m_reply)
        return Finish(false, QStringLiteral("la richiesta è stata interrotta."));
    m_aborted = true;
    m_reply->abort();
}

void HttpRequest::Read()
{
    m_answer.body += m_reply->read(HttpBodyCap + 1 - m_answer.body.size());
    if (m_answer.body.size() > HttpBodyCap) {
        m_tooLong = true;
        m_reply->abort();
    }
}

void HttpRequest::Replied()
{
    m_limit.stop();
    const bool replied = !m_timedOut && !m_tooLong && !m_aborted && m_reply->error() == QNetworkReply::NoError;
    if (replied)
        Read(); // what is left of the body
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QString failure;
    if (m_aborted)
        failure = QStringLiteral("la richiesta è stata interrotta.");
    else if (m_timedOut)
        failure = QStringLiteral("il server non ha risposto entro %1 secondi.")
                      .arg(std::chrono::duration<double>(HttpTimeLimit).count());
    else if (status.isValid() && status.toInt() != 200)
        failure = QStringLiteral("il server ha risposto con il codice %1.").arg(status.toInt());
    else if (m_tooLong)
        failure = QStringLiteral("la risposta del server supera %1 kB.").arg(HttpBodyCap / 1024);
    else if (!replied)
        failure = NetworkFailure(m_reply->error());
    m_reply->deleteLater();
    m_reply = nullptr;
    Finish(failure.isEmpty(), failure);
}

void HttpRequest::Finish(bool ok, const QString &failure)
{
    if (m_done)
        return;
    m_answer.ok = ok;
    m_answer.failure = failure;
    if (!ok)
        m_answer.body.clear();
    m_done = true;
    emit finished();
}

HttpAnswer HttpGet(const QNetworkRequest &request)
{
    HttpRequest http(request);
    const InputHold hold;
    waited.append(&http);
    QEventLoop loop;
    QObject::connect(&http, &HttpRequest::finished, &loop, &QEventLoop::quit);
    if (!http.Done())
        loop.exec();
    waited.removeOne(&http);
    if (!http.Done())
        http.Abort(); // the loop ended without the answer: the program is quitting
    return http.Answer();
}

void AbortHttpWaits()
{
    for (HttpRequest *http : QList(waited))
        http->Abort();
}
