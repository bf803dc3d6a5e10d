// Draws the pictures of the shell's pages into the folder named on the
// command line (forms/): the start page's tiles and arrows, the open page's
// item pictures, the document and folder pictures of the lists, the
// account page's buttons, user picture, product icon and colour swatches,
// the feedback page's buttons and the options dialog's help mark. Run it
// again after changing a drawing:
//   build/bin/drawpages forms

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

QString outDir;

bool Save(const QString &name, QSize size, const std::function<void(QPainter &)> &draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    const QString path = outDir + QLatin1Char('/') + name;
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QColor Rgb(unsigned rgb)
{
    return QColor::fromRgb(QRgb(rgb));
}

// An outline through the points, in order, closed back to the first or not.
QPainterPath Outline(const QPolygonF &points, bool closed = true)
{
    QPainterPath path;
    path.addPolygon(points);
    if (closed)
        path.closeSubpath();
    return path;
}

// The main colour of each colour scheme, in the order of the schemes.
const unsigned SchemeColors[7] = {0x2A579A, 0x217346, 0xA4373A, 0xD24726, 0x0173C7, 0x008272, 0x80397B};

// ---- the start page's tiles: 160 x 112 pictures --------------------------

void TileGround(QPainter &p, unsigned top, unsigned bottom)
{
    QLinearGradient g(0, 0, 0, 112);
    g.setColorAt(0, Rgb(top));
    g.setColorAt(1, Rgb(bottom));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, 160, 112), 6, 6);
}

// A house with a percent sign: tax bonuses for building work.
void TileBonus(QPainter &p)
{
    TileGround(p, 0x4F8BD6, 0x2A579A);
    p.setBrush(Rgb(0xFFFFFF));
    p.drawPath(Outline({{40, 58}, {80, 22}, {120, 58}})); // the roof
    p.drawRect(QRectF(50, 56, 60, 40));
    p.setBrush(Rgb(0x2A579A));
    p.drawRect(QRectF(72, 74, 16, 22));
    p.setBrush(Rgb(0xF2B233));
    p.drawEllipse(QPointF(118, 36), 17, 17);
    p.setPen(QPen(Rgb(0xFFFFFF), 3));
    p.drawLine(QPointF(111, 44), QPointF(125, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0xFFFFFF));
    p.drawEllipse(QPointF(111, 30), 3, 3);
    p.drawEllipse(QPointF(125, 42), 3, 3);
}

// A map pin over a patchwork of regions.
void TileRegioni(QPainter &p)
{
    TileGround(p, 0x5CB083, 0x217346);
    const QColor patches[] = {Rgb(0xD3F0E0), Rgb(0x86BFA0), Rgb(0xB8E0C9), Rgb(0x9ED2B4)};
    const QPolygonF shapes[] = {
        QPolygonF({QPointF(30, 30), QPointF(70, 22), QPointF(76, 52), QPointF(36, 60)}),
        QPolygonF({QPointF(70, 22), QPointF(112, 28), QPointF(106, 58), QPointF(76, 52)}),
        QPolygonF({QPointF(36, 60), QPointF(76, 52), QPointF(82, 90), QPointF(44, 92)}),
        QPolygonF({QPointF(76, 52), QPointF(106, 58), QPointF(124, 88), QPointF(82, 90)}),
    };
    p.setPen(QPen(Rgb(0x217346), 1.5));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(patches[i]);
        p.drawPolygon(shapes[i]);
    }
    QPainterPath pin;
    pin.moveTo(96, 66);
    pin.arcTo(QRectF(84, 26, 24, 24), 210, -240);
    pin.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0xD24726));
    p.drawPath(pin);
    p.setBrush(Rgb(0xFFFFFF));
    p.drawEllipse(QPointF(96, 38), 5, 5);
}

// A public building with columns: the chambers of commerce.
void TileCamere(QPainter &p)
{
    TileGround(p, 0xC76A6D, 0xA4373A);
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0xFFFFFF));
    p.drawPath(Outline({{36, 42}, {80, 18}, {124, 42}})); // the pediment
    p.drawRect(QRectF(38, 44, 84, 6));
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(44 + i * 16, 54, 8, 32));
    p.drawRect(QRectF(32, 88, 96, 8));
}

// A road running into the distance.
void TileAnas(QPainter &p)
{
    TileGround(p, 0x9ED0F2, 0x5FA8DE);
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0x7BB661));
    p.drawRect(QRectF(0, 60, 160, 52));
    p.setBrush(Rgb(0x55595E));
    p.drawPath(Outline({{74, 60}, {86, 60}, {136, 112}, {24, 112}})); // the road
    p.setBrush(Rgb(0xFFFFFF));
    for (int i = 0; i < 4; ++i) {
        const double y = 64 + i * 12, h = 4 + i * 2, w = 1.5 + i;
        p.drawRect(QRectF(80 - w / 2, y, w, h));
    }
    p.setBrush(Rgb(0xF2B233));
    p.drawEllipse(QPointF(126, 28), 12, 12);
}

// A classical arch: the heritage offices.
void TileSoprintendenza(QPainter &p)
{
    TileGround(p, 0xE8A57E, 0xD24726);
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0xFCE4DC));
    QPainterPath arch;
    arch.addRect(QRectF(44, 26, 72, 70));
    QPainterPath opening;
    opening.moveTo(62, 96);
    opening.lineTo(62, 58);
    opening.arcTo(QRectF(62, 40, 36, 36), 180, -180);
    opening.lineTo(98, 96);
    opening.closeSubpath();
    p.drawPath(arch.subtracted(opening));
    p.setBrush(Rgb(0xFFFFFF));
    p.drawRect(QRectF(38, 20, 84, 8));
    p.drawRect(QRectF(38, 94, 84, 6));
}

// A stack of books: the other price lists.
void TileAltri(QPainter &p)
{
    TileGround(p, 0xA56BA1, 0x80397B);
    const unsigned covers[] = {0xF0DAEE, 0xD4A9D1, 0xFFFFFF, 0xC893C4};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        const QRectF book(36 + (i % 2) * 6, 80 - i * 16, 88 - (i % 2) * 10, 14);
        p.setBrush(Rgb(covers[i]));
        p.drawRoundedRect(book, 2, 2);
        p.setBrush(Rgb(0x6C2F68));
        p.drawRect(QRectF(book.left() + 8, book.top() + 3, 3, 8));
    }
}

// ---- the arrows beside the start page's links: one per scheme -------------

void Arrow(QPainter &p, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(4.5, 8), QPointF(11, 8));
    p.drawLine(QPointF(8, 4.8), QPointF(11.2, 8));
    p.drawLine(QPointF(8, 11.2), QPointF(11.2, 8));
}

// ---- 32 x 32 pictures ----------------------------------------------------

// A clock: the recent files.
void Clock(QPainter &p)
{
    p.setPen(QPen(Rgb(0x2A579A), 2.5));
    p.setBrush(Rgb(0xFFFFFF));
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setPen(QPen(Rgb(0x383C35), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(16, 8));
    p.drawLine(QPointF(16, 16), QPointF(22, 19));
}

// A screen on a stand: the computer.
void Computer(QPainter &p)
{
    p.setPen(QPen(Rgb(0x383C35), 2));
    p.setBrush(Rgb(0xCDE6F7));
    p.drawRoundedRect(QRectF(3, 4, 26, 18), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0x383C35));
    p.drawRect(QRectF(14, 22, 4, 4));
    p.drawRoundedRect(QRectF(9, 26, 14, 3), 1, 1);
}

// A globe with a green plus: add a position.
void GlobePlus(QPainter &p)
{
    p.setPen(QPen(Rgb(0x0173C7), 2));
    p.setBrush(Rgb(0xCDE6F7));
    p.drawEllipse(QPointF(14, 15), 11, 11);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(9, 4, 10, 22));
    p.drawLine(QPointF(3, 15), QPointF(25, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0x2E9E4F));
    p.drawEllipse(QPointF(24, 24), 7.5, 7.5);
    p.setBrush(Rgb(0xFFFFFF));
    p.drawRect(QRectF(23, 19.5, 2, 9));
    p.drawRect(QRectF(19.5, 23, 9, 2));
}

// An open folder: browse.
void OpenFolder(QPainter &p)
{
    p.setPen(QPen(Rgb(0xB8860B), 1.5));
    p.setBrush(Rgb(0xF2C14E));
    p.drawPath(Outline({{3, 26}, {3, 7}, {11, 7}, {14, 10}, {26, 10}, {26, 14}}, false)); // the back
    p.setBrush(Rgb(0xFFFFFF));
    p.drawRect(QRectF(7, 12, 18, 10));
    p.setBrush(Rgb(0xF7D27A));
    p.drawPath(Outline({{3, 26}, {8, 15}, {30, 15}, {25, 26}})); // the front
}

// A blank page with a folded corner: a recent file.
void Document(QPainter &p)
{
    p.setPen(QPen(Rgb(0x6D7379), 1.5));
    p.setBrush(Rgb(0xFFFFFF));
    p.drawPath(Outline({{7, 2}, {20, 2}, {27, 9}, {27, 30}, {7, 30}})); // the page
    p.setBrush(Rgb(0xE1E1E1));
    p.drawPath(Outline({{20, 2}, {20, 9}, {27, 9}}, false)); // the fold
}

// A white closed folder: a folder row.
void Folder(QPainter &p)
{
    p.setPen(QPen(Rgb(0x8A8F94), 1.5));
    p.setBrush(Rgb(0xFFFFFF));
    p.drawPath(Outline({{2, 27}, {2, 6}, {12, 6}, {15, 9}, {30, 9}, {30, 27}}));
    p.drawLine(QPointF(2, 13), QPointF(30, 13));
}

// A person's head and shoulders: the user.
void User(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0xD4D4D4));
    p.drawEllipse(QRectF(0, 0, 42, 42));
    p.setBrush(Rgb(0x8A8F94));
    p.drawEllipse(QPointF(21, 16), 8, 8);
    QPainterPath body;
    body.moveTo(7, 36);
    body.cubicTo(9, 26, 33, 26, 35, 36);
    body.arcTo(QRectF(0, 0, 42, 42), -38, -104);
    p.drawPath(body);
}

// An open book: the product.
void Product(QPainter &p)
{
    p.setPen(QPen(Rgb(0x2A579A), 1.5));
    p.setBrush(Rgb(0xFFFFFF));
    QPainterPath left, right;
    left.moveTo(16, 8);
    left.cubicTo(11, 5, 6, 5, 2, 7);
    left.lineTo(2, 27);
    left.cubicTo(6, 25, 11, 25, 16, 28);
    left.closeSubpath();
    right.moveTo(16, 8);
    right.cubicTo(21, 5, 26, 5, 30, 7);
    right.lineTo(30, 27);
    right.cubicTo(26, 25, 21, 25, 16, 28);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(Rgb(0xA3BDE3), 1.2));
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(5, 12 + i * 4), QPointF(13, 13 + i * 4));
        p.drawLine(QPointF(19, 13 + i * 4), QPointF(27, 12 + i * 4));
    }
}

// A framed landscape: the background.
void Background(QPainter &p)
{
    p.setPen(QPen(Rgb(0x535353), 1.5));
    p.setBrush(Rgb(0xD5E1F2));
    p.drawRect(QRectF(3, 6, 26, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0x6AA84F));
    p.drawPath(Outline({{4, 25}, {12, 15}, {18, 21}, {22, 17}, {28, 25}})); // the hills
    p.setBrush(Rgb(0xF2B233));
    p.drawEllipse(QPointF(23, 11), 2.5, 2.5);
}

// A paint brush: the style.
void Brush(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0x8B5A2B));
    p.save();
    p.translate(16, 16);
    p.rotate(45);
    p.drawRoundedRect(QRectF(-2.5, -14, 5, 16), 2, 2);
    p.setBrush(Rgb(0xB0B0B0));
    p.drawRect(QRectF(-3.5, 2, 7, 4));
    p.setBrush(Rgb(0x2A579A));
    QPainterPath tip;
    tip.moveTo(-3.5, 6);
    tip.lineTo(3.5, 6);
    tip.quadTo(3, 12, 0, 15);
    tip.quadTo(-3, 12, -3.5, 6);
    p.drawPath(tip);
    p.restore();
}

// A palette: the colour scheme.
void Palette(QPainter &p)
{
    QPainterPath palette;
    palette.addEllipse(QRectF(2, 5, 28, 22));
    QPainterPath hole;
    hole.addEllipse(QPointF(21, 20), 3, 3);
    p.setPen(QPen(Rgb(0x8B5A2B), 1.2));
    p.setBrush(Rgb(0xF3E2C7));
    p.drawPath(palette.subtracted(hole));
    p.setPen(Qt::NoPen);
    const unsigned dots[] = {0xA4373A, 0xF2B233, 0x217346, 0x2A579A};
    const QPointF at[] = {{9, 12}, {16, 10}, {23, 12}, {9, 20}};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(Rgb(dots[i]));
        p.drawEllipse(at[i], 2.6, 2.6);
    }
}

// A banner with an "i": information on banners.
void Information(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0x2A579A));
    p.drawEllipse(QPointF(16, 16), 14, 14);
    p.setBrush(Rgb(0xFFFFFF));
    p.drawEllipse(QPointF(16, 9.5), 2.3, 2.3);
    p.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1, 1);
}

// A face, smiling or frowning.
void Face(QPainter &p, bool smile)
{
    p.setPen(QPen(Rgb(0xB8860B), 1.5));
    p.setBrush(Rgb(smile ? 0xF7D046 : 0xF2B233));
    p.drawEllipse(QPointF(16, 16), 13.5, 13.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0x383C35));
    p.drawEllipse(QPointF(11.5, 12.5), 2, 2.4);
    p.drawEllipse(QPointF(20.5, 12.5), 2, 2.4);
    p.setPen(QPen(Rgb(0x383C35), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (smile)
        p.drawArc(QRectF(9, 12, 14, 11), 200 * 16, 140 * 16);
    else
        p.drawArc(QRectF(9, 19, 14, 9), 25 * 16, 130 * 16);
}

// A light bulb: a suggestion.
void Bulb(QPainter &p)
{
    p.setPen(QPen(Rgb(0xB8860B), 1.5));
    p.setBrush(Rgb(0xFFE27A));
    QPainterPath bulb;
    bulb.moveTo(12, 22);
    bulb.cubicTo(4, 16, 6, 3, 16, 3);
    bulb.cubicTo(26, 3, 28, 16, 20, 22);
    bulb.closeSubpath();
    p.drawPath(bulb);
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0x8A8F94));
    p.drawRoundedRect(QRectF(12, 23, 8, 3), 1, 1);
    p.drawRoundedRect(QRectF(12.5, 26.5, 7, 3), 1, 1);
}

// ---- small marks ----------------------------------------------------------

// A round blue mark with a question mark: help on an option (16 x 16).
void HelpMark(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0x2A579A));
    p.drawEllipse(QPointF(8, 8), 7.5, 7.5);
    p.setPen(QPen(Rgb(0xFFFFFF), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(5.4, 6);
    hook.cubicTo(5.4, 2.6, 10.6, 2.6, 10.6, 5.8);
    hook.cubicTo(10.6, 7.8, 8, 7.8, 8, 9.8);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Rgb(0xFFFFFF));
    p.drawEllipse(QPointF(8, 12.4), 1.2, 1.2);
}

// A chevron under a button whose menu opens below it (12 x 12).
void MenuMark(QPainter &p)
{
    p.setPen(QPen(Rgb(0x535353), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(3, 4.5), QPointF(6, 7.5));
    p.drawLine(QPointF(6, 7.5), QPointF(9, 4.5));
}

// An arrow out of a box under a button that opens a web page (12 x 12).
void LinkMark(QPainter &p)
{
    p.setPen(QPen(Rgb(0x535353), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(5, 3), QPointF(2.5, 3));
    p.drawLine(QPointF(2.5, 3), QPointF(2.5, 9.5));
    p.drawLine(QPointF(2.5, 9.5), QPointF(9, 9.5));
    p.drawLine(QPointF(9, 9.5), QPointF(9, 7));
    p.drawLine(QPointF(6, 6), QPointF(10, 2));
    p.drawLine(QPointF(7, 2), QPointF(10, 2));
    p.drawLine(QPointF(10, 2), QPointF(10, 5));
}

// A colour swatch of a scheme (16 x 16).
void Swatch(QPainter &p, const QColor &color)
{
    p.setPen(QPen(color.darker(130), 1));
    p.setBrush(color);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "use: drawpages FOLDER\n");
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);

    const QSize tile(160, 112), icon(32, 32), mark(12, 12), small(16, 16);
    bool ok = true;
    const std::function<void(QPainter &)> tiles[] = {TileBonus, TileRegioni, TileCamere,
                                                     TileAnas, TileSoprintendenza, TileAltri};
    for (int i = 0; i < 6; ++i)
        ok &= Save(QStringLiteral("hometile%1.png").arg(i + 1), tile, tiles[i]);
    for (int i = 0; i < 7; ++i) {
        const QColor color = Rgb(SchemeColors[i]);
        ok &= Save(QStringLiteral("homearrow%1.png").arg(i + 1), small, [&](QPainter &p) { Arrow(p, color); });
        ok &= Save(QStringLiteral("accountswatch%1.png").arg(i + 1), small, [&](QPainter &p) { Swatch(p, color); });
    }
    ok &= Save(QStringLiteral("apriclock.png"), icon, Clock);
    ok &= Save(QStringLiteral("apricomputer.png"), icon, Computer);
    ok &= Save(QStringLiteral("apriglobe.png"), icon, GlobePlus);
    ok &= Save(QStringLiteral("aprifolderopen.png"), icon, OpenFolder);
    ok &= Save(QStringLiteral("listdocument.png"), icon, Document);
    ok &= Save(QStringLiteral("listfolder.png"), icon, Folder);
    ok &= Save(QStringLiteral("accountuser.png"), QSize(42, 42), User);
    ok &= Save(QStringLiteral("accountproduct.png"), icon, Product);
    ok &= Save(QStringLiteral("accountsfondo.png"), icon, Background);
    ok &= Save(QStringLiteral("accountstile.png"), icon, Brush);
    ok &= Save(QStringLiteral("accountcolore.png"), icon, Palette);
    ok &= Save(QStringLiteral("accountinfo.png"), icon, Information);
    ok &= Save(QStringLiteral("buttonmenu.png"), mark, MenuMark);
    ok &= Save(QStringLiteral("buttonlink.png"), mark, LinkMark);
    ok &= Save(QStringLiteral("optionshelp.png"), small, HelpMark);
    ok &= Save(QStringLiteral("feedbacksmile.png"), icon, [](QPainter &p) { Face(p, true); });
    ok &= Save(QStringLiteral("feedbackfrown.png"), icon, [](QPainter &p) { Face(p, false); });
    ok &= Save(QStringLiteral("feedbackidea.png"), icon, Bulb);
    return ok ? 0 : 1;
}
