#pragma once

// The fonts of the book, installed with the program: DejaVu Sans for the
// pages, the frame and the dialogs, Carlito (metrics of Calibri) for the
// page headers.

#include <QFont>

namespace BookFonts {

inline QString Sans()
{
    return QStringLiteral("DejaVu Sans");
}

inline QFont Page(int pointSize)
{
    QFont font(Sans(), pointSize);
    font.setKerning(false);
    return font;
}

// The captions of the main window and the find dialog.
inline QFont Dialog(int pixelHeight, bool bold = false)
{
    QFont font(Sans());
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

inline QFont Header(int pixelHeight)
{
    QFont font(QStringLiteral("Carlito"));
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace BookFonts
