#pragma once

// The settings file of the data folder in use, for tests that set it up
// before the program reads it and look at what the program wrote.

#include "settings.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

// The file's whole text; empty when there is none.
inline QByteArray SettingsText()
{
    QFile file(SettingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file made anew with this text.
inline void WriteSettings(const QByteArray &text)
{
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A default of the "PATH" keys: path below the user's documents folder.
inline QString UnderDocuments(const char *path)
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QString::fromUtf8(path);
}
