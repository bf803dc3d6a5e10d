#include "global.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

QString ScAppPath;
QString ScDataPath;
QString NameApp = QStringLiteral("Librenza");
QString Version = QStringLiteral("8.0.03");
QString BaseTrf;
int32_t nPosition = 0;

TextTable aBlocco;
TextTable aBloccoAnalisi;
TextTable aTaglia;
double nLastCopy = 0;

namespace {

// The program's folder, unless it is there and cannot be written (a copy
// installed for all users): then the user's own data folder, made when it
// is missing.
QString DataFolder(const QString &programFolder)
{
    if (!QFileInfo(programFolder).isDir() || ::access(QFile::encodeName(programFolder).constData(), W_OK | X_OK) == 0)
        return programFolder;
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (own.isEmpty())
        return programFolder;
    QDir().mkpath(own);
    return own + QLatin1Char('/');
}

} // namespace

void GlobalStartup(const QString &executablePath)
{
    NameApp = QStringLiteral("Librenza");
    Version = QStringLiteral("8.0.03");
    const int slash = int(executablePath.lastIndexOf(QLatin1Char('/')));
    ScAppPath = executablePath.left(slash + 1);

    static const QString marker = QStringLiteral(".app/Contents/MacOS/");
    nPosition = int32_t(ScAppPath.indexOf(marker) + 1);
    if (nPosition > 0) {
        // Only a bundle named exactly after the product counts: the name must
        // stand alone after a "/", so the folder keeps its final "/".
        const QString bundle = QStringLiteral("/") + NameApp;
        const int start = nPosition - 1 - int(bundle.size());
        if (start >= 0 && ScAppPath.mid(start, bundle.size()) == bundle)
            ScAppPath = ScAppPath.left(start + 1);
    }
    ScDataPath = DataFolder(ScAppPath);
    BaseTrf = ScAppPath + QStringLiteral("Base") + QLatin1Char('/') + QStringLiteral("tariffe") + QLatin1Char('/');
}
