/*
 * Routes process starts and opened addresses through the Launcher installed by SetLauncher, or
 * else through a QtLauncher made on first use.
 */
#include "launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {

Launcher *installed = nullptr;

} // namespace

bool QtLauncher::StartDetached(const QString &program, const QStringList &args)
{
    return QProcess::startDetached(program, args);
}

bool QtLauncher::OpenUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

BrowserCommand QtLauncher::DefaultBrowser()
{
    return {QStandardPaths::findExecutable(QStringLiteral("xdg-open")), QStringLiteral("%s")};
}

Launcher &launcher()
{
    static QtLauncher qtLauncher;
    // Checked on every call, so installing or removing a launcher takes effect at once.
    return installed ? *installed : qtLauncher;
}

void SetLauncher(Launcher *l)
{
    installed = l;
}
