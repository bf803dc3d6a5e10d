#pragma once

// The way the program hands work to other programs: starting a process
// without waiting for it and opening an address in the user's browser or
// mail client. The program uses the Qt implementation; tests install a fake
// that records what would have been started.

#include <QString>
#include <QStringList>
#include <QUrl>

// The command that opens an address in the user's browser: the program
// and its parameters, in which "%s" stands for the address.
struct BrowserCommand {
    QString path;
    QString params;
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the program (a path, not a command line) with the arguments
    // and returns at once; false when it could not be started.
    virtual bool StartDetached(const QString &program, const QStringList &args) = 0;
    // Hands the address to the system's handler for its scheme.
    virtual bool OpenUrl(const QUrl &url) = 0;
    // The browser command that OpenUrl hands web addresses to; an empty
    // path when there is none.
    virtual BrowserCommand DefaultBrowser() = 0;
};

// QProcess::startDetached and QDesktopServices::openUrl; the browser is
// the desktop's opener, xdg-open, found on the PATH as Qt finds it when it
// opens an address.
class QtLauncher : public Launcher {
public:
    bool StartDetached(const QString &program, const QStringList &args) override;
    bool OpenUrl(const QUrl &url) override;
    BrowserCommand DefaultBrowser() override;
};

// The launcher in use: the one installed by SetLauncher, else the Qt one.
Launcher &launcher();
// Installs a launcher (not owned); nullptr goes back to the Qt one.
void SetLauncher(Launcher *l);
