#pragma once

// A launcher for tests: installs itself while it lives and records every
// program start and every address instead of starting or opening them.

#include "launcher.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class FakeLauncher : public Launcher {
public:
    struct Started {
        QString program;
        QStringList args;
    };

    FakeLauncher() { SetLauncher(this); }
    ~FakeLauncher() override { SetLauncher(nullptr); }
    FakeLauncher(const FakeLauncher &) = delete;
    FakeLauncher &operator=(const FakeLauncher &) = delete;

    bool StartDetached(const QString &program, const QStringList &args) override
    {
        started.append({program, args});
        return result;
    }
    bool OpenUrl(const QUrl &url) override
    {
        opened.append(url);
        return result;
    }

    BrowserCommand DefaultBrowser() override { return browser; }

    QList<Started> started;
    QList<QUrl> opened;
    bool result = true; // what every start and opening reports
    BrowserCommand browser{QStringLiteral("/usr/bin/xdg-open"), QStringLiteral("%s")};
};
