/*
 * Turns the panel's Qt mouse events into its optional callbacks, each run only when set; a click
 * is a left press followed by a left release inside the panel.
 */
#include "clickpanel.h"

#include <QMouseEvent>

ClickPanel::ClickPanel(QWidget *parent) : Panel(parent)
{
    // Mouse tracking delivers moves with no button held, so OnMouseMove sees hovering too.
    setMouseTracking(true);
}

void ClickPanel::PassThrough(QWidget *child)
{
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ClickPanel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    if (OnMouseDown)
        OnMouseDown(event);
}

void ClickPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (OnMouseMove)
        OnMouseMove(event);
}

void ClickPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the panel, or one without a left press before it, gives OnMouseUp but no
    // OnClick.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (OnMouseUp)
        OnMouseUp(event);
    if (click && OnClick)
        OnClick();
}

void ClickPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (OnDoubleClick && event->button() == Qt::LeftButton)
        OnDoubleClick();
}

void ClickPanel::leaveEvent(QEvent *)
{
    if (OnMouseLeave)
        OnMouseLeave();
}
