#pragma once

// A panel of the shell: a widget that paints its own background colour,
// or none (an invalid colour), with a Tag that marks the current item.

#include <QColor>
#include <QWidget>

class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget *parent = nullptr);

    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);

    int Tag = 0;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
