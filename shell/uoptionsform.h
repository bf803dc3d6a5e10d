#pragma once

// How the options dialog's pages place their controls: each at its design
// position, in its own size unless one is given, and group boxes whose
// children are placed under the caption.

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace OptionsForm {

template <typename W>
W *Place(W *widget, int left, int top, int width = -1, int height = -1)
{
    const QSize hint = widget->sizeHint();
    widget->setGeometry(left, top, width < 0 ? hint.width() : width, height < 0 ? hint.height() : height);
    return widget;
}

// The first free position right of a placed widget, gap pixels away.
inline int After(const QWidget *widget, int gap)
{
    return widget->geometry().right() + 1 + gap;
}

inline QLabel *Text(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A group box at (20, top) on page, 466 wide; the area under its caption.
inline QWidget *GroupArea(QWidget *page, QGroupBox *&group, const QString &title, int top, int height)
{
    group = new QGroupBox(title, page);
    group->setGeometry(20, top, 466, height);
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(2, 0, 2, 2);
    auto *area = new QWidget(group);
    layout->addWidget(area);
    return area;
}

} // namespace OptionsForm
