#pragma once

// A panel of the shell that answers the pointer: the side menu's items,
// the title bar and its buttons, and the resize handles. Its children
// (pictures and labels) let the pointer through, so the panel's handlers
// serve them too.

#include "panel.h"

#include <functional>

class ClickPanel : public Panel {
    Q_OBJECT
public:
    explicit ClickPanel(QWidget *parent = nullptr);

    std::function<void()> OnClick;
    std::function<void()> OnDoubleClick;
    std::function<void(QMouseEvent *)> OnMouseDown;
    std::function<void(QMouseEvent *)> OnMouseMove;
    std::function<void(QMouseEvent *)> OnMouseUp;
    std::function<void()> OnMouseLeave;

    // Lets the pointer through a child so that this panel gets its events.
    static void PassThrough(QWidget *child);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_pressed = false;
};
