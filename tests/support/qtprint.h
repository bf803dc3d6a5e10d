/*
 * PrintTo overloads that googletest uses to print Qt strings, byte arrays, colours and string
 * lists in failure messages, instead of their raw bytes.
 */
#pragma once

// Readable Qt values in test failure messages.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QByteArray &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// A valid colour prints as its "#rrggbb" name, without alpha; an invalid one prints as "none".
inline void PrintTo(const QColor &c, std::ostream *os)
{
    *os << (c.isValid() ? c.name().toStdString() : std::string("none"));
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << "{";
    // Each entry goes on its own indented line.
    for (const QString &s : list)
        *os << "\n  \"" << s.toStdString() << '"';
    *os << " }";
}
