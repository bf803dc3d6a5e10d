#pragma once

// How the options dialog's pages place their controls: each at its design
// position, in its own size unless one is given, and group boxes whose
// children are placed under the caption.

#include <QAbstractButton>
#include <QButtonGroup>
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

// A page without a tab, of a tab page's size; the dialog keeps it hidden.
inline QWidget *PageWithoutTab(QWidget *dialog)
{
    auto *page = new QWidget(dialog);
    page->resize(515, 455);
    return page;
}

// The buttons as one exclusive group, numbered from first in their order.
inline QButtonGroup *NumberedGroup(QObject *owner, std::initializer_list<QAbstractButton *> buttons, int first)
{
    auto *group = new QButtonGroup(owner);
    for (QAbstractButton *button : buttons)
        group->addButton(button, first++);
    return group;
}

// Checks the group's button id as the user's click would; an id that is
// none of the group's leaves them all unchecked, which an exclusive group
// would not do by itself.
inline void Choose(QButtonGroup *group, int id)
{
    if (QAbstractButton *chosen = group->button(id)) {
        chosen->setChecked(true);
    } else if (QAbstractButton *checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

} // namespace OptionsForm
