#pragma once

// What the tests of the main window share: a data folder of their own, no
// splash screen, and the window made and shown as the program does on a
// work area of the test's choosing. The window closes at the test's end.

#include "global.h"
#include "looks.h"
#include "panel.h"
#include "umain.h"

#include <QImage>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        GlobalStartup(data.filePath("librenza"));
        TFrmAvvio::ShowSplash = false;
    }

    void TearDown() override
    {
        if (window)
            window->close();
        window.reset();
    }

    // The window made on workArea, with check as its update check (none
    // when empty), shown and on the screen.
    void ShowWindow(QRect workArea = {0, 0, 1600, 1000},
                    std::function<QString(bool, int, int)> check = nullptr)
    {
        TFrmAvvio::WorkArea = [workArea] { return workArea; };
        window = std::make_unique<TFrmAvvio>();
        window->AggiornaApp = std::move(check);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Whether the maximise button shows the picture of that state
    // (restore when maximised) that the picture cache keeps for the title's
    // colour, its ground of that colour see-through.
    bool ShowsMaximizePicture(bool maximised) const
    {
        const QColor ground = window->pnlTitle->Color();
        const QImage cached(LookCachePath("iListMaximize", maximised ? 1 : 0, ground), "PNG");
        const QImage shown = window->imgBtnTitleRight04->pixmap().toImage();
        if (cached.isNull() || shown.size() != cached.size())
            return false;
        for (int y = 0; y < cached.height(); ++y)
            for (int x = 0; x < cached.width(); ++x) {
                const QColor c = cached.pixelColor(x, y);
                if (c == ground ? shown.pixelColor(x, y).alpha() != 0 : shown.pixelColor(x, y) != c)
                    return false;
            }
        return true;
    }

    // An update check that the user declines.
    static QString Declined(bool, int, int) { return QStringLiteral("Non aggiornare adesso"); }

    QTemporaryDir data;
    std::unique_ptr<TFrmAvvio> window;
};
