#include "global.h"

QString ScDataPath;
QString NameApp = QStringLiteral("Librenza");
QString Version = QStringLiteral("8.0.03");
QString BaseTrf;
int32_t nPosition = 0;

TextTable aBlocco;
TextTable aBloccoAnalisi;
TextTable aTaglia;
double nLastCopy = 0;

void GlobalStartup(const QString &executablePath)
{
    NameApp = QStringLiteral("Librenza");
    Version = QStringLiteral("8.0.03");
    const int slash = int(executablePath.lastIndexOf(QLatin1Char('/')));
    ScDataPath = executablePath.left(slash + 1);

    static const QString marker = QStringLiteral(".app/Contents/MacOS/");
    nPosition = int32_t(ScDataPath.indexOf(marker) + 1);
    if (nPosition > 0) {
        // Only a bundle named exactly after the product counts: the name must
        // stand alone after a "/", so the data folder keeps its final "/".
        const QString bundle = QStringLiteral("/") + NameApp;
        const int start = nPosition - 1 - int(bundle.size());
        if (start >= 0 && ScDataPath.mid(start, bundle.size()) == bundle)
            ScDataPath = ScDataPath.left(start + 1);
    }
    BaseTrf = ScDataPath + QStringLiteral("Base") + QLatin1Char('/') + QStringLiteral("tariffe") + QLatin1Char('/');
}
