#pragma once

// The pieces the shell's pages are built from: pictures and captions, the
// links that underline under the pointer, and the line buttons (a body
// framed by four thin border panels) of the open, account and feedback
// pages.

#include "clickpanel.h"

#include <QColor>
#include <QString>
#include <functional>

class QBoxLayout;
class QLabel;

namespace PageWidgets {

// Makes the shell's pictures available (they live in the shell library).
void InitPictures();

// The ground of the pages, lists and rows at rest, in the style in force.
QColor PageColor();
// A start-page tile or recent-file row under the pointer, or held down
// (pressed): the scheme's colours in style 1, greys in the others.
QColor LitColor(bool pressed);

// A design size at the scale in force: trunc(design x nFattoreScala).
int Scaled(int design);

// A picture of the forms, size fixed to the picture's own; it lets the
// pointer through to the panel that holds it.
QLabel *Picture(QWidget *parent, const QString &resource);

// A caption in the dialog font (pixel height, bold, colour); plain text,
// pointer passed through.
QLabel *Caption(QWidget *parent, const QString &text, int pixelHeight, bool bold = false,
                const QColor &color = Qt::black);

// Another colour for the text of a label.
void SetTextColor(QLabel *label, const QColor &color);

// A heading band: an opaque grey label.
QLabel *Heading(QWidget *parent, const QString &text);

// A box layout on widget with no margins and no spacing.
QBoxLayout *Column(QWidget *widget);
QBoxLayout *Row(QWidget *widget);

// Fills frame with a scroll area holding content, which takes the area's
// width and scrolls up and down.
void Scrolling(QWidget *frame, QWidget *content);

// A link: a caption, with an arrow picture after it or not, that
// underlines while the pointer moves over it and shows the hand cursor.
class Link : public ClickPanel {
    Q_OBJECT
public:
    Link(QWidget *parent, const QString &text, int pixelHeight, bool bold, const QColor &color);
    void SetUnderline(bool on);

    QLabel *Label = nullptr;
    QLabel *Arrow = nullptr; // added by AddArrow
    QLabel *AddArrow(QSize size);
};

// A row of the file and folder lists: a picture, then a name over a folder
// (both cut at the row's edge, their hints whole). Every part of the row
// lets the pointer through to its panel.
struct ListRow {
    ClickPanel *Panel = nullptr;
    QLabel *Image = nullptr;
    QLabel *Name = nullptr;
    QLabel *Path = nullptr;
    QString Picture;

    // The two captions, which are also their hints.
    void SetTexts(const QString &name, const QString &path);
    // The row's height, and the picture's box: boxWidth wide, spacing on
    // every side, the picture fitted in proportion and centred.
    void Size(int height, int boxWidth, int spacing);
};
ListRow MakeListRow(QWidget *parent, const QString &picture);

// A line button: the body Client (picture, caption, and a small mark at the
// bottom when one is given) framed by the border panels. Pressing and
// moving over it give it the pressed or hovered look, leaving resets it;
// OnClick of Client is the page's.
class LineButton : public QWidget {
    Q_OBJECT
public:
    LineButton(QWidget *parent, const QString &picture, const QString &caption, const QString &mark = {});

    void Select(bool down);
    void Unselect();
    // The width and the picture's side spacing of the style in force.
    void ApplyStyleSize();

    ClickPanel *Client = nullptr;
    Panel *LineLeft = nullptr, *LineRight = nullptr, *LineTop = nullptr, *LineBottom = nullptr;
    QLabel *Image = nullptr;
    QLabel *Label = nullptr;
    QLabel *Mark = nullptr;

private:
    QBoxLayout *m_imageRow = nullptr;
};

} // namespace PageWidgets
