/*
 * Runs the update check: a probe of the connection, a GET of the update service's check page whose
 * JSON object fills a TUpdResponse, a comparison of the offered version with this program's, and
 * then the user's questions. AggiornaApp drives the sequence and calls CheckInetMac before
 * AggiornaPrg. AggiornaPrg throws AppError for a failed request or a reply that is not a JSON
 * object, and AggiornaApp lets that pass to its caller. A refusal at either question stores a
 * postponed check date through PostponeUpdate and returns UpdTexts::NonAggiornare, so a caller can
 * tell a refusal from a message by comparing texts.
 */
#include "generalupd.h"

#include "apperror.h"
#include "global.h"
#include "httpget.h"
#include "notifier.h"
#include "settings.h"
#include "workfolders.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <algorithm>
#include <optional>

namespace {

const QString LFCR = QStringLiteral("\n\r");

// Every reason AggiornaPrg throws with gets this same prefix.
QString CheckFailed(const QString &why)
{
    return QStringLiteral("Verifica degli aggiornamenti non riuscita: ") + why;
}

// The service's address without a final "/".
QString ServiceBase()
{
    QString base = QString::fromUtf8(UpdateServiceAddress()).trimmed();
    // Every final slash goes, so "host//" becomes "host" and ServicePage and CheckInet can append
    // "/..." without doubling it.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QUrl ServicePage(const QString &base, const QList<std::pair<QString, QString>> &query)
{
    QUrl url(base + QStringLiteral("/updprg/index.php"));
    // Pairs become query items in the order given, so the service sees "view" before its other
    // keys.
    QUrlQuery items;
    for (const auto &[key, value] : query)
        items.addQueryItem(key, value);
    url.setQuery(items);
    return url;
}

QNetworkRequest ProbeRequest()
{
    return QNetworkRequest(QUrl(QString::fromUtf8(ProbeAddress()).trimmed()));
}

// The numbers of a version text; none for a text that is not one (nor for
// one too long to be shown in a question).
std::optional<QList<uint32_t>> VersionParts(const QString &text)
{
    // A longer text counts as no version, so NewerVersion returns false for it.
    if (text.size() > 40)
        return std::nullopt;
    QList<uint32_t> parts;
    for (QStringView part : QStringView(text).split(QLatin1Char('.'))) {
        // A part must be 1 to 9 decimal digits. An empty text, "8..1", a leading or trailing dot,
        // a sign, a space or a letter rejects the whole text. Nine digits stay below the uint32_t
        // maximum, so toUInt cannot overflow.
        const bool digits = std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (part.isEmpty() || part.size() > 9 || !digits)
            return std::nullopt;
        parts.append(part.toUInt());
    }
    return parts;
}

// The refusal: the stored check date moves on.
QString NonAggiornare(int32_t nPostponeDays)
{
    // The date is stored before the text returns. The header says a failure to store it throws
    // AppError, so no refusal text comes back then.
    PostponeUpdate(nPostponeDays, Today());
    return UpdTexts::NonAggiornare;
}

} // namespace

QString UpdTexts::UltimaVersione()
{
    return QStringLiteral("La versione corrente ") + Version + QStringLiteral(" di Calvenara ") + NameApp
        + QStringLiteral(" è già aggiornata all'ultima versione disponibile sul server.");
}

QString UpdTexts::NonAvviabile(const QString &updater)
{
    return QStringLiteral("Impossibile avviare il programma di aggiornamento %1: l'aggiornamento non può essere "
                          "eseguito.")
        .arg(updater);
}

QString UpdTexts::ErroreServizio(const QString &error)
{
    // One line of it, and not too long for a message box.
    QString line = error.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (line.size() > 200)
        line = line.left(200) + QStringLiteral("...");
    return QStringLiteral("Il server degli aggiornamenti ha segnalato un errore: ") + line;
}

bool CheckInetMac()
{
    return HttpGet(ProbeRequest()).ok;
}

bool CheckInet()
{
    // This probes the service's base address with a "/" appended, not the probe page.
    return HttpGet(QNetworkRequest(QUrl(ServiceBase() + QLatin1Char('/')))).ok;
}

HttpRequest *StartCheckInetMac(QObject *parent)
{
    return new HttpRequest(ProbeRequest(), parent);
}

TUpdResponse AggiornaPrg()
{
    const QString base = ServiceBase();
    QNetworkRequest request(ServicePage(base, {{QStringLiteral("view"), QStringLiteral("check")},
                                               {QStringLiteral("version"), Version}}));
    request.setRawHeader("Content-Type", "text/html");
    const HttpAnswer answer = HttpGet(request);
    // The failure text comes from HttpGet: no connection, the time limit, a status other than 200,
    // or a body over the cap.
    if (!answer.ok)
        throw AppError(CheckFailed(answer.failure));
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(answer.body, &parse);
    // A parse error, an array or a bare value all throw the same "not valid" reason.
    if (parse.error != QJsonParseError::NoError || !document.isObject())
        throw AppError(CheckFailed(QStringLiteral("la risposta del server non è valida.")));

    const QJsonObject reply = document.object();
    TUpdResponse resp;
    resp.Error = reply.value(QLatin1String("error")).toString();
    // An error made only of whitespace counts as none and is cleared, so callers test isEmpty
    // alone. When an error is set, every other field keeps its default: empty texts and Size 0.
    if (resp.Error.trimmed().isEmpty()) {
        resp.Error.clear();
        resp.Url = ServicePage(base, {{QStringLiteral("view"), QStringLiteral("download")},
                                      {QStringLiteral("sw"), reply.value(QLatin1String("sw")).toString()}})
                       .toString(QUrl::FullyEncoded);
        resp.MD5 = reply.value(QLatin1String("md5")).toString();
        // A missing or non-numeric "size" gives 0.
        resp.Size = reply.value(QLatin1String("size")).toInteger();
        resp.Versione = reply.value(QLatin1String("versione")).toString();
    }
    return resp;
}

bool NewerVersion(const QString &offered, const QString &current)
{
    std::optional<QList<uint32_t>> a = VersionParts(offered), b = VersionParts(current);
    if (!a || !b)
        return false;
    // Both lists are padded with zeros to the longer length and then compared element by element.
    // "8.0.10" against "8.0.03" gives [8,0,10] > [8,0,3], so it is true. "8.1" against "8.1.0"
    // gives [8,1,0] == [8,1,0], so it is false: an equal version is never newer.
    const qsizetype size = std::max(a->size(), b->size());
    a->resize(size, 0);
    b->resize(size, 0);
    return *b < *a;
}

QString AggiornaApp(bool bNotify, int32_t nIndex, int32_t nPostponeDays)
{
    // A failed probe returns a message instead of throwing, and the service is not asked.
    if (!CheckInetMac())
        return UpdTexts::Connessione;
    const TUpdResponse resp = AggiornaPrg();
    if (!resp.Error.isEmpty())
        return UpdTexts::ErroreServizio(resp.Error);
    // This also happens when the offered Versione is not a version text.
    if (!NewerVersion(resp.Versione, Version))
        return UpdTexts::UltimaVersione();

    if (bNotify) {
        const QString question = QStringLiteral("È stata rilasciata una nuova versione di ") + NameApp
            + QStringLiteral("!") + LFCR + LFCR + QStringLiteral("La versione ") + resp.Versione
            + QStringLiteral(" è disponibile per il download e l'aggiornamento per il tuo sistema operativo.") + LFCR
            + LFCR;
        // Any answer other than button 1, "Aggiorna adesso", refuses. A question closed without a
        // choice also counts as a refusal.
        if (notifier().Question(UpdTexts::Titolo, question, {QStringLiteral("Non aggiornare"),
                                                             QStringLiteral("Aggiorna adesso")}, 1) != 1)
            return NonAggiornare(nPostponeDays);
    }
    const QString otherCopies = QStringLiteral("Altre istanze di ") + NameApp
        + QStringLiteral(" stanno usando file che devono essere aggiornati.") + LFCR + LFCR
        + QStringLiteral("Per proseguire con l'aggiornamento è necessario chiudere tutti gli altri file aperti di ")
        + NameApp + QStringLiteral(".") + LFCR + LFCR
        + QStringLiteral("Al completamento dell'aggiornamento, il processo riavvierà il lavoro corrente.") + LFCR + LFCR;
    // Only "Continua ad Aggiorna" checks again: the question closed without
    // an answer (the program asked to close) refuses, as "Non aggiornare".
    while (!UfcCtrlOpenWorks(WorkBase(), TrfKind, nIndex)) {
        if (notifier().Question(UpdTexts::Titolo, otherCopies, {QStringLiteral("Non aggiornare"),
                                                                QStringLiteral("Continua ad Aggiorna")}, 1) != 1)
            return NonAggiornare(nPostponeDays);
    }
    // An empty text means the update may go ahead.
    return {};
}
