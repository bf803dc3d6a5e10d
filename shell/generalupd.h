#pragma once

// The check for a newer version of the program: a probe of the connection,
// the update service's answer, the user's consent, and no other running
// copy left with files open in the work folders. It tells its caller by a
// text whether the update may go ahead; the updater itself starts when the
// main window closes.

#include <QString>
#include <cstdint>

class HttpRequest;
class QObject;

// The update service's answer; MD5, Url and Size are kept but not used.
struct TUpdResponse {
    QString Error; // the service's error; empty when all is well
    QString MD5;
    QString Url;   // where the new version is downloaded
    int64_t Size = 0;
    QString Versione; // the latest version offered
};

namespace UpdTexts {
inline const QString Connessione = QStringLiteral("Impossibile stabile una connessione con il server.");
inline const QString NonAggiornare = QStringLiteral("Non aggiornare adesso");
inline const QString Titolo = QStringLiteral("Notifica di aggiornamento");
// The version of this program is the latest that the service offers.
QString UltimaVersione();
// The service answered with an error of its own.
QString ErroreServizio(const QString &error);
// An update was accepted, but no updater lies in the program's folder.
inline const QString NessunAggiornatore = QStringLiteral(
    "Impossibile trovare il programma di aggiornamento nella cartella del programma: l'aggiornamento non può "
    "essere eseguito.");
// An update was accepted, and the updater is there, but the system would
// not start it (it may not be run, say).
QString NonAvviabile(const QString &updater);
} // namespace UpdTexts

// True when the probe page answers (status 200 within the time limit).
bool CheckInetMac();
// The same probe, against the update service's home page.
bool CheckInet();
// The probe made while the event loop turns: its finished() tells, its
// answer's ok says whether the connection works.
HttpRequest *StartCheckInetMac(QObject *parent);

// Asks the update service for the latest version. A missing key reads as
// an empty text (0 for "size"). Throws AppError when the service cannot be
// reached, times out, answers with a status other than 200, or answers
// with anything but a JSON object.
TUpdResponse AggiornaPrg();

// True when offered is a later version than current: both are numbers
// separated by dots ("8.0.10" is later than "8.0.03", "10.0.0" than
// "8.0.03", missing parts count as 0); a text that is no version is never
// later.
bool NewerVersion(const QString &offered, const QString &current);

// The whole check. bNotify: ask before updating; nIndex: this copy's own
// work-folder number; nPostponeDays: days by which a refusal moves the
// stored check date on. Empty: the update goes ahead; "Non aggiornare
// adesso": refused; any other text: a message for the user. Throws
// AppError as AggiornaPrg does, and when a refusal cannot be stored.
QString AggiornaApp(bool bNotify, int32_t nIndex, int32_t nPostponeDays);
