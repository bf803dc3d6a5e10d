/*
 * Gives colours for the office styles and ribbon schemes from fixed tables, indexed by the shared
 * StyleOffice and ColorOffice. The select and unselect functions use these colours to paint button
 * panels: a face panel, and up to four border panels. A panel whose Tag is 1 keeps its colour on
 * unselect. DrawFromFile shows one picture of an image list on a coloured ground. It first reads a
 * PNG cache named after the list, style, scheme, index and colour, and only composes and writes
 * the picture on a miss.
 */
#include "looks.h"

#include "apperror.h"
#include "extend.h"
#include "panel.h"
#include "safefile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>

namespace {

constexpr uint32_t None = 0xFFFFFFFF; // no colour: the panel paints no background

using ColorRow = std::array<uint32_t, 14>;

// Colours as 0xRRGGBB; row n is style n, column c is index c - 1.
constexpr std::array<ColorRow, 3> AOfficeColor{{
    {0xFEFEFE, 0x666666, 0xE1E1E1, None, 0x000000, 0xD4D4D4, 0xF1707A, 0xE81123, None, None,
     0xFCFCFC, 0xFCFCFC, 0xE1E1E1, 0xD2D2D2},
    {0xF1F1F1, 0x666666, 0xABABAB, None, 0xFFFFFF, None, 0xF1707A, 0xE81123, 0xB3B0AD, 0xC8C6C4,
     0xE6E6E6, 0xE6E6E6, 0xD8D8D8, 0xCACACA},
    {0xF3F2F1, 0x484644, 0xABABAB, 0xFAF9F8, 0x000000, None, 0xF1707A, 0xE81123, 0xB3B0AD, 0xC8C6C4,
     0xE6E6E6, 0xE6E6E6, 0xD8D8D8, 0xCACACA},
}};

// Row n is colour scheme n: navy blue, green, red, orange, light blue,
// petrol green, fuchsia.
constexpr std::array<ColorRow, 7> ARibbonColor{{
    {0x2A579A, 0xA3BDE3, 0xD5E1F2, None, None, None, 0x696969, 0x7E99C2, None, 0x3E6DB5, 0x19478A,
     0xA3BDE3, 0x3E6DB5, 0xD5E1F2},
    {0x217346, 0x86BFA0, 0xD3F0E0, None, None, None, 0x696969, 0x78AA8F, None, 0x3F8159, 0x0A6332,
     0x86BFA0, 0x3F8159, 0xD3F0E0},
    {0xA4373A, 0xF7A8AB, 0xFADCDD, None, None, None, 0x696969, 0xC88587, None, 0xC75659, 0x912C2F,
     0xF7A8AB, 0xC75659, 0xFADCDD},
    {0xD24726, 0xF5BA9D, 0xFCE4DC, None, None, None, 0x696969, 0xE48F7B, None, 0xDC5939, 0xB83B1D,
     0xF5BA9D, 0xDC5939, 0xFCE4DC},
    {0x0173C7, 0x92C0E0, 0xCDE6F7, None, None, None, 0x696969, 0x7E99C2, None, 0x2A8DD4, 0x0067B0,
     0x92C0E0, 0x2A8DD4, 0xCDE6F7},
    {0x008272, 0x86BFA0, 0xD3F0EC, None, None, None, 0x696969, 0x68ABA3, None, 0x3E948A, 0x23645C,
     0x7CBAB2, 0x3E948A, 0xD3F0EC},
    {0x80397B, 0xD4A9D1, 0xF0DAEE, None, None, None, 0x696969, 0xC893C4, None, 0xA3569E, 0x6C2F68,
     0xD4A9D1, 0xA3569E, 0xF0DAEE},
}};

// Row and column count from 1 and are clamped: row 0 or -5 reads row 1, and column 20 reads column
// 14. A None entry gives an invalid QColor.
template <size_t Rows>
QColor TableColor(const std::array<ColorRow, Rows> &table, int32_t row, int column)
{
    // Rows is the table's row count, so style 5 in the three-row office table reads row 3.
    const size_t r = size_t(std::clamp<int32_t>(row, 1, int32_t(Rows)) - 1);
    const size_t c = size_t(std::clamp(column, 1, 14) - 1);
    const uint32_t value = table[r][c];
    return value == None ? QColor() : QColor::fromRgb(QRgb(value));
}

// The panel that SelectBtnTitle colours from the office table's columns 7 and 8 instead of the
// ribbon scheme.
const QString CloseButtonName = QStringLiteral("pnlBtnTitleRight05");

// One letter or two per known image list. The three title lists share B, and any other list gets
// X.
QString CachePrefix(QByteArrayView name)
{
    if (name == "imgListSfondi")
        return QStringLiteral("S");
    if (name == "imgListSfondiApp")
        return QStringLiteral("SA");
    if (name == "iListFrecce")
        return QStringLiteral("F");
    if (name == "imgList2013Title" || name == "imgList2016Title" || name == "imgList2019Title")
        return QStringLiteral("B");
    return QStringLiteral("X");
}

// Six upper-case hex digits of the RGB with alpha dropped, e.g. red 255, green 0, blue 16 gives
// FF0010. An invalid colour gives none, so pictures without a ground get file names of their own.
QString ColorKey(const QColor &color)
{
    if (!color.isValid())
        return QStringLiteral("none");
    return QStringLiteral("%1").arg(color.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// Picture index of the list on a colour ground.
QImage Compose(const LookPictures &pictures, int index, const QColor &color)
{
    // The ground takes the list's common size, not the picture's, and the picture is drawn over
    // its top-left corner.
    QImage ground(pictures.Size, QImage::Format_ARGB32_Premultiplied);
    // Without a colour the ground is transparent, so the picture keeps its own transparent parts.
    ground.fill(color.isValid() ? color : QColor(Qt::transparent));
    QPainter painter(&ground);
    painter.drawImage(0, 0, pictures.Images.at(index));
    return ground;
}

// The cached picture; a null one when there is none, or none whole.
QImage ReadCacheFile(const QString &path)
{
    QImage picture;
    QFile file;
    // When the file is not opened, the picture stays null, which DrawFromFile takes as a cache
    // miss.
    if (OpenRegularFile(path, file))
        picture.load(&file, "PNG");
    return picture;
}

QString CacheFolder()
{
    return ScDataPath + QStringLiteral("Bitmap");
}

// The cache only spares drawing: one that cannot be written (a folder that
// cannot be made or written, a full disk) is left out, and the picture is
// drawn again next time.
void WriteCacheFile(const QString &path, const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    // The picture is encoded in memory first, so nothing is written to disk when encoding fails.
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return;
    const QString folder = QFileInfo(path).path();
    // QDir::mkdir makes one level only, so nothing is written when the folder's parent does not
    // exist.
    if (QFileInfo(folder).isDir() || QDir().mkdir(folder))
        SaveWholeFile(path, png);
}

} // namespace

QColor OfficeColor(int32_t Style, int Column)
{
    return TableColor(AOfficeColor, Style, Column);
}

QColor RibbonColor(int32_t Scheme, int Column)
{
    return TableColor(ARibbonColor, Scheme, Column);
}

void UnselectBtnLineEx(Panel *P1, Panel *P2, Panel *P3, Panel *P4, Panel *P5)
{
    // A Tag of 1 leaves the face and all four border panels as they are.
    if (P1->Tag == 1)
        return;
    // The face loses its colour; the borders take column 3 of the current office style.
    P1->SetColor(QColor());
    const QColor border = OfficeColor(StyleOffice, 3);
    for (Panel *p : {P2, P3, P4, P5})
        p->SetColor(border);
}

void SelectBtnLineEx(bool lDown, Panel *P1, Panel *P2, Panel *P3, Panel *P4, Panel *P5)
{
    // Pressed gives face column 12 and border column 13; otherwise the face is column 14 and the
    // border column 12, from the current ribbon scheme.
    P1->SetColor(RibbonColor(ColorOffice, lDown ? 12 : 14));
    const QColor border = RibbonColor(ColorOffice, lDown ? 13 : 12);
    for (Panel *p : {P2, P3, P4, P5})
        p->SetColor(border);
}

void UnselectBtnTitle(Panel *P, const QColor &Color)
{
    if (P->Tag != 1)
        P->SetColor(Color);
}

void SelectBtnTitle(bool lDown, Panel *P, bool lFlag)
{
    // Matched by object name, so the close button uses office columns 7 and 8 whatever lFlag says.
    // Other buttons use ribbon columns 2 and 3 under lFlag or office style 1, else columns 10 and
    // 11.
    if (P->objectName() == CloseButtonName)
        P->SetColor(OfficeColor(StyleOffice, lDown ? 7 : 8));
    else if (lFlag || StyleOffice == 1)
        P->SetColor(RibbonColor(ColorOffice, lDown ? 2 : 3));
    else
        P->SetColor(RibbonColor(ColorOffice, lDown ? 11 : 10));
}

void UnselectBtnAvvioStandard(Panel *P, const QColor &Color)
{
    if (P->Tag != 1)
        P->SetColor(Color);
}

void SelectBtnAvvioStandard(bool lDown, Panel *P)
{
    P->SetColor(RibbonColor(ColorOffice, lDown ? 2 : 3));
}

void UnselectBtnAvvio2019(Panel *P, const QColor &Color)
{
    if (P->Tag == 1)
        return;
    P->SetColor(Color);
    // Handles pending events so the new colour is painted at once; other queued handlers may run
    // here too.
    QCoreApplication::processEvents();
}

void SelectBtnAvvio2019(Qt::MouseButtons Shift, Panel *P)
{
    // Darker grey while the left button is held, lighter otherwise. Neither grey follows the style
    // or scheme.
    P->SetColor(QColor::fromRgb(Shift.testFlag(Qt::LeftButton) ? 0xB1B1B1 : 0xC6C6C6));
}

// Example: list iListFrecce, style 2, scheme 3, index 5, no colour gives F2_3_5_none in the cache
// folder. Style and scheme are part of the name, so a change of look reads other files.
QString LookCachePath(QByteArrayView ImageListName, int Index, const QColor &Color)
{
    return CacheFolder() + QLatin1Char('/') + CachePrefix(ImageListName)
        + QString::number(StyleOffice) + QLatin1Char('_') + QString::number(ColorOffice) + QLatin1Char('_')
        + QString::number(Index) + QLatin1Char('_') + ColorKey(Color);
}

void DrawFromFile(QByteArrayView ImageListName, const LookPictures &Pictures, int Index,
                  const QColor &Color, QLabel *Image)
{
    const QString path = LookCachePath(ImageListName, Index, Color);
    QImage picture = ReadCacheFile(path);
    // The index is checked only on a miss; a picture found in the cache is shown without it.
    if (picture.isNull()) {
        if (Index < 0 || Index >= Pictures.Images.size())
            throw AppError(QStringLiteral("Immagine %1 assente nell'elenco %2")
                               .arg(Index)
                               .arg(QString::fromUtf8(ImageListName.data(), ImageListName.size())));
        picture = Compose(Pictures, Index, Color);
        // A write that fails is passed over, and the composed picture is still shown.
        WriteCacheFile(path, picture);
    }
    Image->clear();
    Image->setPixmap(QPixmap::fromImage(picture));
}

void RemoveLeftCachePictures()
{
    RemoveLeftCopies(CacheFolder());
}
