#pragma once

// What the tests of the shell's pages share: a data folder of their own
// with its settings file, the look reset to its defaults, a host that
// records what the pages ask of the main window, a launcher and a chooser
// that record the addresses and dialogs asked for (the dialogs cancelled
// unless answers are queued), and the pointer moved and pressed over the
// real widgets.

#include "extend.h"
#include "fakechooser.h"
#include "fakelauncher.h"
#include "fakepageshost.h"
#include "global.h"
#include "panel.h"
#include "qtprint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        GlobalStartup(data.filePath("librenza"));
        StyleOffice = 1;
        ColorOffice = 1;
        Sfondo = 0;
        nFattoreScala = 1.0;
        Last_Obj = 0;
        AItemUpdate.fill(false);
    }

    void WriteSettings(const QByteArray &text)
    {
        QFile file(ScDataPath + "Librenza.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QByteArray SettingsText() const
    {
        QFile file(ScDataPath + "Librenza.ini");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A folder and a file of the data folder, made with their parents.
    QString Folder(const QString &name)
    {
        const QString path = data.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    QString File(const QString &name)
    {
        const QString path = data.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    // A frame shown alone in a window of its own.
    void Show(QWidget &frame, QSize size = {1200, 800})
    {
        frame.resize(size);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }

    // The pointer moved over a widget with no button held: it goes where a
    // real pointer's move goes, with the leave and enter events on the way.
    static void Hover(QWidget *widget, QPoint at = {})
    {
        QTest::mouseMove(widget, at.isNull() ? widget->rect().center() : at);
    }
    // The left button pressed on a widget, moved onto another while held,
    // and released there.
    static void Press(QWidget *widget) { QTest::mousePress(widget, Qt::LeftButton); }
    static void DragTo(QWidget *widget) { QTest::mouseMove(widget, widget->rect().center()); }
    static void Release(QWidget *widget) { QTest::mouseRelease(widget, Qt::LeftButton); }
    static void Click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    static QColor ColorOf(const Panel *panel) { return panel->Color(); }

    QTemporaryDir data;
    FakePagesHost host;
    FakeLauncher launcher;
    FakeChooser chooser;
};
