#pragma once

// The fonts of the book, installed with the program: DejaVu Sans for the
// pages and the frame, Carlito (metrics of Calibri) for the page headers.

#include <QFont>

namespace BookFonts {

inline QFont Page(int pointSize)
{
    QFont font(QStringLiteral("DejaVu Sans"), pointSize);
    font.setKerning(false);
    return font;
}

inline QFont Header(int pixelHeight)
{
    QFont font(QStringLiteral("Carlito"));
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace BookFonts
