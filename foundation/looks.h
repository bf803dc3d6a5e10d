#pragma once

// The shell's colours and button looks. Two constant tables give the colours:
// one row per style (StyleOffice, 1 to 3) and one row per colour scheme
// (ColorOffice, 1 to 7), 14 columns each, numbered from 1. A "none" entry is
// an invalid QColor: a panel given it paints no background of its own.
//
// The routines colour the panels of the shell's buttons as the pointer
// enters, presses or leaves them. A panel whose Tag is 1 is the current
// item: the "unselect" routines leave it (and all five panels of a line
// button) as it is; the "select" routines do not look at Tag.

#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <cstdint>

class Panel;
class QLabel;

// Colour Column of the style's or the scheme's row. A style, scheme or
// column outside its range reads the nearest row or column.
QColor OfficeColor(int32_t Style, int Column);
QColor RibbonColor(int32_t Scheme, int Column);

// A line button: its body P1 and its four border panels P2 to P5 (left,
// right, top, bottom). lDown: the left mouse button is held.
void UnselectBtnLineEx(Panel *P1, Panel *P2, Panel *P3, Panel *P4, Panel *P5);
void SelectBtnLineEx(bool lDown, Panel *P1, Panel *P2, Panel *P3, Panel *P4, Panel *P5);

// The title bar's buttons; the close button is the panel named
// "pnlBtnTitleRight05". lFlag asks for the style-1 colours in every style.
void UnselectBtnTitle(Panel *P, const QColor &Color);
void SelectBtnTitle(bool lDown, Panel *P, bool lFlag);

// Rows of the folders page.
void UnselectBtnAvvioStandard(Panel *P, const QColor &Color);
void SelectBtnAvvioStandard(bool lDown, Panel *P);

// Tiles of the 2019 start page; the first also lets pending events run.
void UnselectBtnAvvio2019(Panel *P, const QColor &Color);
void SelectBtnAvvio2019(Qt::MouseButtons Shift, Panel *P);

// The pictures of one image list of the shell, all drawn on a ground of Size.
struct LookPictures {
    QSize Size;
    QList<QImage> Images;
};

// The cache file of picture Index of the image list named ImageListName on
// a Color ground, for the style and scheme in force: the folder "Bitmap" of
// the data folder, a prefix chosen by the list's name, the style, the
// scheme, the index and the colour as six hex digits ("none" for no colour).
QString LookCachePath(QByteArrayView ImageListName, int Index, const QColor &Color);

// Shows picture Index of Pictures on a Color ground in Image. The composed
// picture is drawn once and kept as a PNG in the cache file; later calls
// with the same values read that file. A cached picture that cannot be read
// (empty, damaged, not a file) is drawn again and kept anew; a cache that
// cannot be written is left out. A missing picture raises AppError.
void DrawFromFile(QByteArrayView ImageListName, const LookPictures &Pictures, int Index,
                  const QColor &Color, QLabel *Image);

// Removes the cache files that saves killed midway left in the cache's
// folder; those that other copies are saving stay.
void RemoveLeftCachePictures();
