#include "dataarchives.h"

#include "apperror.h"
#include "clipunit.h"
#include "filelock.h"
#include "files.h"
#include "global.h"
#include "launcher.h"
#include "notifier.h"
#include "safefile.h"
#include "unzip.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QUrlQuery>

namespace {

const QByteArray FileEnd = ";SCRootPath";
const QByteArray FolderStart = ";SCRootPath+";
const QByteArray DirectoryOnly = "Directory";
const QString SetAsideEnding = QStringLiteral(".non-applicato");
// In the data folder, beside the update folder.
const QString ArchivesLock = QStringLiteral("update.lock");
// In the update folder: where an archive is unpacked before its files go to
// their places. It is made anew for each archive, so that unzip never meets
// what stands in the update folder (a link to a folder elsewhere on an
// entry's path would lead it there).
const QString Unpacking = QStringLiteral(".archivio-in-corso");

// A part of a copy-list line as a path: "+Slash+" stands for "/".
QString PathPart(QByteArrayView part)
{
    return QString::fromUtf8(StrTran(part, "+Slash+", "/"));
}

// The list comes with the update: a part may name only a place inside its
// folder.
bool Confined(const QString &part)
{
    return !QDir::isAbsolutePath(part) && !part.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// An archive being applied: the update folder, the folder it is unpacked
// into and the one its files go under, the files it unpacked and those its
// list has moved so far.
struct Application {
    QString update;
    QString unpacked;
    QString root;
    QSet<QString> files;
    QSet<QString> moved;
};

// True when a folder or the file on the way from Folder to Relative is a
// link.
bool ThroughLink(const QString &folder, const QString &relative)
{
    QString path = folder;
    for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        if (QFileInfo(path).isSymLink())
            return true;
    }
    return false;
}

// The file a line of the list names: the archive's own, else one that the
// update folder held before, reached through no link there (what a link
// leads to is no file of the update).
QString SourceOf(const QString &file, const Application &app)
{
    const QString unpacked = QDir::cleanPath(app.unpacked + QLatin1Char('/') + file);
    if (app.files.contains(unpacked) || ThroughLink(app.update, file))
        return unpacked;
    return QDir::cleanPath(app.update + QLatin1Char('/') + file);
}

// Applies one line of the copy list. Why its file could not be put in
// place (the source then stays); empty when it was, or when the line is
// skipped.
QString ApplyLine(const QByteArray &line, Application &app)
{
    const qsizetype fileEnd = line.indexOf(FileEnd);
    const qsizetype folderStart = line.indexOf(FolderStart);
    if (fileEnd < 0 || folderStart < 0)
        return {};
    const QByteArray filePart = line.left(fileEnd);
    const QString file = PathPart(filePart);
    const QString folder = PathPart(line.mid(folderStart + FolderStart.size()));
    if (!Confined(file) || !Confined(folder))
        return {};
    const bool directoryOnly = filePart == DirectoryOnly;
    const QString source = SourceOf(file, app);
    if (!directoryOnly && !QFileInfo(source).isFile()) {
        // A file the archive brought, and no line took yet, went meanwhile:
        // the archive cannot be applied whole.
        if (app.files.contains(source) && !app.moved.contains(source))
            return QStringLiteral("Il file %1 dell'archivio è sparito dalla cartella \"update\" prima di essere "
                                  "copiato.")
                .arg(file);
        return {};
    }
    const QString destFolder = app.root + folder;
    if (!QFileInfo(destFolder).isDir() && !QDir().mkpath(destFolder))
        throw AppError(QStringLiteral("Impossibile creare la directory:\r\n") + folder);
    if (directoryOnly)
        return {};
    const QString dest = destFolder + QLatin1Char('/') + QFileInfo(source).fileName();
    if (CopyRegularFile(source, dest, {}, CopyKind::Kept) != CopyResult::Done)
        return QStringLiteral("Impossibile copiare il file %1").arg(dest);
    QFile::remove(source);
    app.moved.insert(source);
    return {};
}

// Applies every line of the copy list; raises AppError telling the first
// file that could not be put in place, once every line was tried.
void ApplyList(const QString &list, Application &app)
{
    QFile file(list);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Impossibile leggere il file %1").arg(QFileInfo(list).fileName()));
    QString failed;
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString lineFailed = ApplyLine(line, app);
        if (failed.isEmpty())
            failed = lineFailed;
    }
    if (!failed.isEmpty())
        throw AppError(failed);
}

// Why unpacking an archive failed, in the user's words.
QString UnpackFailure(const UnzipResult &result)
{
    using Outcome = UnzipResult::Outcome;
    if (result.outcome == Outcome::Refused)
        return QStringLiteral("Archivio non ammesso: contiene la voce %1.").arg(result.detail);
    QString why = result.outcome == Outcome::TooBig || result.outcome == Outcome::TimedOut
                      ? QStringLiteral("Archivio troppo grande.")
                      : QStringLiteral("Archivio danneggiato.");
    if (!result.detail.isEmpty())
        why += QLatin1Char('\n') + result.detail;
    return why;
}

// Renames a file with SetAsideEnding, in place of one set aside before;
// true when the file is no longer where it was.
bool SetAside(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    QFile::remove(path + SetAsideEnding);
    return QFile::rename(path, path + SetAsideEnding);
}

// An archive that could not be applied is set aside with its list, so that
// the next start does not meet it again, and the failure is raised.
[[noreturn]] void NotApplied(const QString &archive, const QString &list, const QString &why)
{
    const QString name = QFileInfo(archive).fileName();
    const bool asideList = SetAside(list);
    QString message = why + QStringLiteral("\n\n");
    if (SetAside(archive) && asideList)
        message += QStringLiteral("L'archivio %1 non è stato applicato ed è stato messo da parte come %2.")
                       .arg(name, name + SetAsideEnding);
    else
        message += QStringLiteral("L'archivio %1 non è stato applicato.").arg(name);
    throw AppError(message);
}

// Removes what stands at path, a folder with everything in it; a link is
// removed, never followed. True when nothing is left there.
bool RemoveWhole(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return (!info.exists() && !info.isSymLink()) || QFile::remove(path);
}

bool IsWebOrMail(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("mailto"))
        return true;
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

} // namespace

QString ArchiveRoot(const QString &dataPath, const QByteArray &name)
{
    const QString own = QLatin1Char('/') + NameApp + QLatin1Char('/');
    QString root = dataPath;
    if (root.endsWith(own))
        root.chop(own.size() - 1);
    return root + QString::fromUtf8(name) + QLatin1Char('/');
}

void UnzipFile(const QByteArray &name, const std::function<bool()> &waiting)
{
    const QString update = ScDataPath + QStringLiteral("update");
    const QString archive = update + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".zip");
    const QString root = ArchiveRoot(ScDataPath, name);
    // One copy of the program at a time unpacks and moves the archives.
    FileLock lock(ScDataPath + ArchivesLock);
    switch (lock.Lock(waiting)) {
    case FileLock::Outcome::Held:
        break;
    case FileLock::Outcome::Busy: // another copy applies them: what is left waits for the next start
        return;
    case FileLock::Outcome::Failed: // the archive stays for a start that can take the lock
        if (QFileInfo::exists(archive))
            throw AppError(
                QStringLiteral("L'archivio %1 non è stato applicato: impossibile creare o aprire il file %2.")
                    .arg(QFileInfo(archive).fileName(), ScDataPath + ArchivesLock));
        return;
    }
    // A run killed while it applied an archive left its copy in progress,
    // and the archive half unpacked; a copy that runs could only be writing
    // them while it held the lock.
    RemoveLeftCopies(root);
    const QString unpacked = update + QLatin1Char('/') + Unpacking;
    RemoveWhole(unpacked);
    if (!QFileInfo::exists(archive))
        return;
    if (!QDir().mkdir(unpacked)) // the archive stays for a start that can make it
        throw AppError(QStringLiteral("L'archivio %1 non è stato applicato: impossibile creare la cartella %2.")
                           .arg(QFileInfo(archive).fileName(), unpacked));
    const auto removeUnpacked = qScopeGuard([&unpacked] { RemoveWhole(unpacked); });
    const QString list = update + QStringLiteral("/Lista") + QString::fromUtf8(name) + QStringLiteral(".txt");
    UnzipOptions options;
    // The screen keeps being drawn while unzip works.
    options.progress = [](double) {
        QCoreApplication::processEvents();
        return true;
    };
    const UnzipResult result = UnzipInto(archive, unpacked, options);
    if (!result.Ok())
        NotApplied(archive, list, UnpackFailure(result));
    if (QFileInfo::exists(list)) {
        Application app{update, unpacked, root, QSet<QString>(result.files.begin(), result.files.end()), {}};
        try {
            ApplyList(list, app);
        } catch (const AppError &e) {
            NotApplied(archive, list, e.message());
        }
    }
    // What no line took goes to the update folder, where unzip would have
    // left it; what would go into or through a link there goes with the
    // unpacking folder instead.
    MoveInto(unpacked, update);
    QFile::remove(list);
    QFile::remove(archive);
}

QString UpdaterPath()
{
    const QString bundled = ScAppPath + QStringLiteral("AppUpdate.app/Contents/MacOS/AppUpdate");
    return QFileInfo::exists(bundled) ? bundled : ScAppPath + QStringLiteral("MarbenoUpd");
}

QString UpdaterProgram()
{
    const QString updater = UpdaterPath();
    return QFileInfo::exists(updater) ? updater : QString();
}

bool AggiornamentoApp()
{
    const QString updater = UpdaterProgram();
    return !updater.isEmpty() && launcher().StartDetached(updater, {});
}

bool GoFeedback(const QString &address)
{
    if (address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        return GoFeedback(QUrl(QStringLiteral("http://") + address));
    return GoFeedback(QUrl(address));
}

bool GoFeedback(const QUrl &url)
{
    const BrowserCommand browser = launcher().DefaultBrowser();
    qDebug().noquote() << QStringLiteral("Path=") + browser.path + QStringLiteral(" Params=") + browser.params;
    QString failure;
    if (!url.isValid() || !IsWebOrMail(url))
        failure = QStringLiteral("L'indirizzo \"%1\" non può essere aperto: sono ammessi solo indirizzi web e di "
                                 "posta elettronica.")
                      .arg(url.toDisplayString());
    else if (launcher().OpenUrl(url))
        return true;
    else if (url.scheme() == QLatin1String("mailto"))
        failure = QStringLiteral("Impossibile aprire il programma di posta elettronica per scrivere a %1.")
                      .arg(url.path());
    else
        failure = QStringLiteral("Impossibile aprire la pagina %1 nel browser.").arg(url.toDisplayString());
    notifier().Warning(NameApp, failure);
    return false;
}

QUrl MailUrl(const QString &to, const QString &subject, const QString &body)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(to);
    // QUrlQuery would take a "%" followed by two hex digits as an escape
    // and leave "+" as it stands, which some mail clients read as a blank:
    // the values go in already encoded.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
    url.setQuery(query);
    return url;
}
