/*
 * SetColor repaints only on a real change; an invalid colour paints nothing, so the parent shows
 * through.
 */
#include "panel.h"

#include <QPainter>

Panel::Panel(QWidget *parent) : QWidget(parent)
{
}

void Panel::SetColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void Panel::paintEvent(QPaintEvent *)
{
    if (!m_color.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}
