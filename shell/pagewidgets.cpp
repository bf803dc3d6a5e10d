/*
 * Builds the small widgets that the shell's pages share: captions, headings, pictures, zero-margin
 * rows and columns, a scrolling frame, an underlining link, a list row with a picture and two
 * texts, and a framed button. Sizes go through Scaled, which multiplies by nFattoreScala, and
 * colours follow StyleOffice and ColorOffice. Most labels and pictures are handed to
 * ClickPanel::PassThrough. InitPictures has to run before any picture is loaded from the shell
 * resource, because that resource is built into a static library. LineButton draws its frame with
 * four one-pixel panels around a ClickPanel, and SelectBtnLineEx and UnselectBtnLineEx paint that
 * frame.
 */
#include "pagewidgets.h"

#include "bookfonts.h"
#include "extend.h"
#include "looks.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

// The resource of a static library is registered by a call at global scope.
static void InitShellPictures()
{
    Q_INIT_RESOURCE(shell);
}

namespace PageWidgets {

// Only forwards to the global helper, because Q_INIT_RESOURCE cannot be used inside a namespace.
void InitPictures()
{
    InitShellPictures();
}

QColor PageColor()
{
    return OfficeColor(StyleOffice, 1);
}

QColor LitColor(bool pressed)
{
    // Style 1 takes the ribbon colour of ColorOffice, index 2 when pressed and 3 otherwise. Every
    // other style gets fixed greys.
    if (StyleOffice == 1)
        return RibbonColor(ColorOffice, pressed ? 2 : 3);
    return QColor::fromRgb(pressed ? 0xB1B1B1 : 0xC6C6C6);
}

int Scaled(int design)
{
    // A scale of zero or less counts as 1. For example, if FormCreate finds a maximum width of
    // 210, the scale is 1.5 and Scaled(92) gives 138; fractions are cut off.
    return int(design * (nFattoreScala > 0 ? nFattoreScala : 1.0));
}

QLabel *Picture(QWidget *parent, const QString &resource)
{
    auto *label = new QLabel(parent);
    const QPixmap pixmap(resource);
    label->setPixmap(pixmap);
    // The label takes the picture's exact size. A resource that does not load gives a null pixmap
    // and a label of size 0×0.
    label->setFixedSize(pixmap.size());
    ClickPanel::PassThrough(label);
    return label;
}

void SetTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel *Caption(QWidget *parent, const QString &text, int pixelHeight, bool bold, const QColor &color)
{
    auto *label = new QLabel(text, parent);
    // Plain text shows a caption holding markup characters as written, not as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(BookFonts::Dialog(pixelHeight, bold));
    SetTextColor(label, color);
    ClickPanel::PassThrough(label);
    return label;
}

QLabel *Heading(QWidget *parent, const QString &text)
{
    QLabel *label = Caption(parent, text, 12, false, QColor::fromRgb(0x383C35));
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(0xD2D2D2));
    label->setPalette(palette);
    label->setIndent(6);
    label->setWordWrap(true);
    return label;
}

QBoxLayout *Column(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QBoxLayout *Row(QWidget *widget)
{
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

void Scrolling(QWidget *frame, QWidget *content)
{
    auto *scroll = new QScrollArea(frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A wheel or arrow step scrolls 100 pixels. Because the area is widget-resizable, the content
    // is stretched to its width and there is never a horizontal bar.
    scroll->verticalScrollBar()->setSingleStep(100);
    scroll->setWidget(content);
    Column(frame)->addWidget(scroll);
}

Link::Link(QWidget *parent, const QString &text, int pixelHeight, bool bold, const QColor &color)
    : ClickPanel(parent)
{
    setCursor(Qt::PointingHandCursor);
    QBoxLayout *row = Row(this);
    Label = Caption(this, text, pixelHeight, bold, color);
    row->addWidget(Label, 0, Qt::AlignVCenter);
    // Any move over the link underlines it, and leaving removes the underline.
    OnMouseMove = [this](QMouseEvent *) { SetUnderline(true); };
    OnMouseLeave = [this] { SetUnderline(false); };
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QLabel *Link::AddArrow(QSize size)
{
    Arrow = new QLabel(this);
    Arrow->setFixedSize(size);
    Arrow->setAlignment(Qt::AlignCenter);
    ClickPanel::PassThrough(Arrow);
    // layout() is the row that the constructor made, so the arrow goes after the label.
    layout()->addWidget(Arrow);
    return Arrow;
}

void Link::SetUnderline(bool on)
{
    QFont font = Label->font();
    font.setUnderline(on);
    Label->setFont(font);
}

namespace {

QLabel *RowLabel(QWidget *parent, int pixelHeight)
{
    QLabel *label = Caption(parent, QString(), pixelHeight, false, QColor::fromRgb(0x383C35));
    label->setFont(BookFonts::Header(pixelHeight));
    // The Ignored horizontal policy lets a long name or path shrink with the row instead of
    // widening it. SetTexts puts the full text in the tooltip.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

ListRow MakeListRow(QWidget *parent, const QString &picture)
{
    ListRow row;
    row.Picture = picture;
    row.Panel = new ClickPanel(parent);
    row.Panel->setCursor(Qt::PointingHandCursor);
    QBoxLayout *line = Row(row.Panel);
    row.Image = new QLabel(row.Panel);
    row.Image->setAlignment(Qt::AlignCenter);
    ClickPanel::PassThrough(row.Image);
    line->addWidget(row.Image);

    auto *inner = new Panel(row.Panel);
    ClickPanel::PassThrough(inner);
    QBoxLayout *texts = Column(inner);
    texts->setContentsMargins(5, 2, 5, 6);
    row.Name = RowLabel(inner, 17);
    row.Path = RowLabel(inner, 13);
    texts->addWidget(row.Name);
    texts->addStretch(1);
    texts->addWidget(row.Path);
    line->addWidget(inner, 1);
    return row;
}

void ListRow::SetTexts(const QString &name, const QString &path)
{
    Name->setText(name);
    Name->setToolTip(name);
    Path->setText(path);
    Path->setToolTip(path);
}

void ListRow::Size(int height, int boxWidth, int spacing)
{
    Panel->setFixedHeight(height);
    // For example, height 60, spacing 4 and box width 50 fit the picture within 50×52 and make the
    // label 58×60. A height of 8 or less still leaves a box 1 pixel tall.
    const QSize box(boxWidth, std::max(1, height - 2 * spacing));
    // The picture is reloaded from its resource on every call, so each scaling starts from the
    // original.
    Image->setPixmap(QPixmap(Picture).scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Image->setFixedSize(boxWidth + 2 * spacing, height);
}

LineButton::LineButton(QWidget *parent, const QString &picture, const QString &caption, const QString &mark)
    : QWidget(parent)
{
    setFixedHeight(86);
    QBoxLayout *outer = Column(this);
    LineTop = new Panel(this);
    LineTop->setFixedHeight(1);
    outer->addWidget(LineTop);
    QBoxLayout *middle = new QHBoxLayout;
    middle->setSpacing(0);
    outer->addLayout(middle, 1);
    LineBottom = new Panel(this);
    LineBottom->setFixedHeight(1);
    outer->addWidget(LineBottom);

    LineLeft = new Panel(this);
    LineLeft->setFixedWidth(1);
    Client = new ClickPanel(this);
    LineRight = new Panel(this);
    LineRight->setFixedWidth(1);
    middle->addWidget(LineLeft);
    middle->addWidget(Client, 1);
    middle->addWidget(LineRight);

    QBoxLayout *body = Column(Client);
    m_imageRow = new QHBoxLayout;
    m_imageRow->setContentsMargins(29, 8, 29, 8);
    Image = Picture(Client, picture);
    m_imageRow->addWidget(Image);
    body->addLayout(m_imageRow);
    Label = Caption(Client, caption, 11, true, QColor::fromRgb(0x535353));
    Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label->setWordWrap(true);
    body->addWidget(Label, 1);
    if (!mark.isEmpty()) {
        Mark = Picture(Client, mark);
        body->addWidget(Mark, 0, Qt::AlignHCenter | Qt::AlignBottom);
    }
    body->addSpacing(4);

    // Select gets true only while the left button is held, whether the mouse is pressed or moved.
    // Leaving the client calls Unselect.
    Client->OnMouseDown = [this](QMouseEvent *event) { Select(event->buttons() & Qt::LeftButton); };
    Client->OnMouseMove = [this](QMouseEvent *event) { Select(event->buttons() & Qt::LeftButton); };
    Client->OnMouseLeave = [this] { Unselect(); };
    setFixedWidth(92);
    Unselect();
}

void LineButton::Select(bool down)
{
    SelectBtnLineEx(down, Client, LineLeft, LineRight, LineTop, LineBottom);
}

void LineButton::Unselect()
{
    UnselectBtnLineEx(Client, LineLeft, LineRight, LineTop, LineBottom);
}

void LineButton::ApplyStyleSize()
{
    const bool wide = StyleOffice == 3;
    // Style 3 widens the button. At scale 1.5 its width is 138 + 45 = 183 and its side margins are
    // 66 instead of 43. The unscaled 92 and 29 set by the constructor are replaced here, while the
    // vertical margins stay at 8.
    setFixedWidth(wide ? Scaled(92) + Scaled(30) : Scaled(92));
    const int side = wide ? Scaled(44) : Scaled(29);
    m_imageRow->setContentsMargins(side, 8, side, 8);
}

} // namespace PageWidgets
