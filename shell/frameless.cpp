// The frameless window: its title bar drags it and maximises it, its three
// buttons minimise, maximise or restore and close it, and twelve handles
// round it resize it. Where the platform moves and resizes windows itself
// (a window manager), the drag and the resize are handed to it.

#include "umain.h"

#include "clickpanel.h"
#include "extend.h"
#include "inputhold.h"
#include "looks.h"
#include "tboock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace {

// The pictures of the maximise button: 0 maximise, 1 restore.
const LookPictures &MaximizePictures()
{
    static const LookPictures pictures{QSize(16, 16),
                                       {QImage(QStringLiteral(":/forms/titlemaximize.png")),
                                        QImage(QStringLiteral(":/forms/titlerestore.png"))}};
    return pictures;
}

struct Handle {
    const char *name;
    int length; // along the strip; 0 fills the space between the ends
    Qt::CursorShape cursor;
    QList<Edge> edges;
    Qt::Edges systemEdges;
};

// The three handles of each strip: top, bottom, left, right.
const Handle Handles[4][3] = {
    {{"pnlResizeTopLeft", 12, Qt::SizeFDiagCursor, {Edge::Top, Edge::Left}, Qt::TopEdge | Qt::LeftEdge},
     {"pnlResizeTopClient", 0, Qt::SizeVerCursor, {Edge::Top}, Qt::TopEdge},
     {"pnlResizeTopRight", 6, Qt::SizeBDiagCursor, {Edge::Top, Edge::Right}, Qt::TopEdge | Qt::RightEdge}},
    {{"pnlResizeBottomLeft", 6, Qt::SizeBDiagCursor, {Edge::Left, Edge::Bottom}, Qt::BottomEdge | Qt::LeftEdge},
     {"pnlResizeBottomClient", 0, Qt::SizeVerCursor, {Edge::Bottom}, Qt::BottomEdge},
     {"pnlResizeBottomRight", 6, Qt::SizeFDiagCursor, {Edge::Right, Edge::Bottom}, Qt::BottomEdge | Qt::RightEdge}},
    {{"pnlResizeLeftTop", 12, Qt::SizeFDiagCursor, {Edge::Top, Edge::Left}, Qt::TopEdge | Qt::LeftEdge},
     {"pnlResizeLeftClient", 0, Qt::SizeHorCursor, {Edge::Left}, Qt::LeftEdge},
     {"pnlResizeLeftBottom", 12, Qt::SizeBDiagCursor, {Edge::Left, Edge::Bottom}, Qt::BottomEdge | Qt::LeftEdge}},
    {{"pnlResizeRightTop", 12, Qt::SizeBDiagCursor, {Edge::Top, Edge::Right}, Qt::TopEdge | Qt::RightEdge},
     {"pnlResizeRightClient", 0, Qt::SizeHorCursor, {Edge::Right}, Qt::RightEdge},
     {"pnlResizeRightBottom", 12, Qt::SizeFDiagCursor, {Edge::Right, Edge::Bottom}, Qt::BottomEdge | Qt::RightEdge}},
};

// The screen the window is on; the first one before it is shown.
const QScreen *ShownOn(const QWidget *window)
{
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

} // namespace

std::function<bool(QWindow *, Qt::Edges)> TFrmAvvio::SystemMoveResize = [](QWindow *window, Qt::Edges edges) {
    const QString platform = QGuiApplication::platformName();
    if (!window || platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal"))
        return false;
    return edges ? window->startSystemResize(edges) : window->startSystemMove();
};

QWidget *TFrmAvvio::BuildResizeStrip(bool horizontal, int side)
{
    const int strip = horizontal ? side : 2 + side;
    auto *panel = new Panel(this);
    panel->setObjectName(QString::fromLatin1(horizontal ? (side ? "pnlResizeBottom" : "pnlResizeTop")
                                                        : (side ? "pnlResizeRight" : "pnlResizeLeft")));
    panel->SetColor(QColor(192, 192, 192));
    QBoxLayout *layout = horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(panel)) : new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (horizontal)
        panel->setFixedHeight(3);
    else
        panel->setFixedWidth(3);
    for (int i = 0; i < 3; ++i) {
        const Handle &h = Handles[strip][i];
        auto *handle = new ClickPanel(panel);
        handle->setObjectName(QString::fromLatin1(h.name));
        handle->setCursor(h.cursor);
        if (h.length) {
            if (horizontal)
                handle->setFixedWidth(h.length);
            else
                handle->setFixedHeight(h.length);
        }
        // The 1-pixel line on the handle's side toward the window's inside.
        auto *line = new Panel(handle);
        ClickPanel::PassThrough(line);
        QBoxLayout *inner = horizontal ? static_cast<QBoxLayout *>(new QVBoxLayout(handle)) : new QHBoxLayout(handle);
        inner->setContentsMargins(0, 0, 0, 0);
        if (horizontal)
            line->setFixedHeight(1);
        else
            line->setFixedWidth(1);
        if (side == 0)
            inner->addStretch(1);
        inner->addWidget(line);
        if (side == 1)
            inner->addStretch(1);
        LinePanels[size_t(strip * 3 + i)] = line;

        const QList<Edge> edges = h.edges;
        const Qt::Edges systemEdges = h.systemEdges;
        handle->OnMouseDown = [this](QMouseEvent *event) { MouseDownWindows(event); };
        handle->OnMouseMove = [this, edges, systemEdges](QMouseEvent *event) { ResizeMove(edges, systemEdges, event); };
        handle->OnMouseUp = [this](QMouseEvent *) { ResizeUp(); };
        layout->addWidget(handle, h.length ? 0 : 1);
    }
    return panel;
}

// A press of the left button on the title bar or a handle. The right
// button asks for the window system's menu: none here.
void TFrmAvvio::MouseDownWindows(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->globalPosition().toPoint();
    m_grab = m_pressAt - geometry().topLeft();
    m_drag = Drag::Pressed;
}

// A press becomes a drag once the pointer has moved with the left button
// held; a click alone never moves the window. The drag goes to the window
// system where it takes them, from where the window and the pointer then
// are (the window system ends it on the release, which the window never
// sees); elsewhere the window follows the pointer itself until the release.
// A drag of the maximised window's title restores the window first, and
// goes on at the next move, once the window system has the window's new
// place and size.
TFrmAvvio::DragStep TFrmAvvio::DragMove(QMouseEvent *event, Qt::Edges systemEdges)
{
    if (!(event->buttons() & Qt::LeftButton))
        m_drag = Drag::None;
    if (m_drag == Drag::Pressed) {
        const QPoint moved = event->globalPosition().toPoint() - m_pressAt;
        if (moved.manhattanLength() < QApplication::startDragDistance())
            return DragStep::None;
        if (Maximised && !systemEdges) {
            RestoreUnderPointer(event->globalPosition().toPoint());
            m_drag = Drag::Restored;
            return DragStep::None;
        }
    }
    if (m_drag == Drag::Pressed || m_drag == Drag::Restored) {
        if (SystemMoveResize(windowHandle(), systemEdges)) {
            m_drag = Drag::None;
            return DragStep::System;
        }
        m_drag = Drag::Own;
    }
    return m_drag == Drag::Own ? DragStep::Own : DragStep::None;
}

// A drag of the maximised window's title first gives the window back its
// normal size, under the pointer, which keeps its place along the title (a
// point one third along the title stays one third along it): the whole
// title bar, with its buttons, then lies where the maximised one lay.
void TFrmAvvio::RestoreUnderPointer(QPoint pointer)
{
    const QRect maximised = geometry();
    const QSize size = ClampToArea(SavedBounds, ScreenArea()).size();
    const int titleLeft = pnlTitleCenter->mapTo(this, QPoint(0, 0)).x();
    const int titleWidth = pnlTitleCenter->width();
    // Everything but the title's middle keeps its width.
    const int restoredTitleWidth = std::max(0, titleWidth - (maximised.width() - size.width()));
    const double along = titleWidth > 0 ? double(pointer.x() - maximised.x() - titleLeft) / titleWidth : 0.5;
    const QPoint topLeft(pointer.x() - titleLeft - int(std::lround(along * restoredTitleWidth)),
                         pointer.y() - m_grab.y());
    {
        const QScopedValueRollback<bool> setting(m_settingArea, true);
        Maximised = false;
        setWindowState(windowState() & ~Qt::WindowMaximized);
        setGeometry(QRect(topLeft, size));
    }
    m_grab = pointer - topLeft;
    AvvioRepaint(2);
    if (SideMenuOpen())
        RelayoutPending = true;
}

void TFrmAvvio::MouseMoveWindows(QMouseEvent *event)
{
    if (DragMove(event, {}) == DragStep::Own)
        move(event->globalPosition().toPoint() - m_grab);
}

void TFrmAvvio::ResizeMove(const QList<Edge> &edges, Qt::Edges systemEdges, QMouseEvent *event)
{
    const DragStep step = DragMove(event, systemEdges);
    if (step == DragStep::None)
        return;
    if (step == DragStep::Own)
        setGeometry(ResizeStep(geometry(), event->globalPosition().toPoint(), m_grab, edges));
    RelayoutPending = true;
}

void TFrmAvvio::ResizeUp()
{
    m_drag = Drag::None;
    if (RelayoutPending && !SideMenuOpen()) {
        BookFrame->Send(BookCmdRelayout);
        RelayoutPending = false;
    }
}

QRect TFrmAvvio::ScreenArea() const
{
    if (WorkArea)
        return WorkArea();
    const QScreen *screen = ShownOn(this);
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

QRect TFrmAvvio::WholeScreen() const
{
    if (ScreenRect)
        return ScreenRect();
    if (WorkArea)
        return WorkArea();
    const QScreen *screen = ShownOn(this);
    return screen ? screen->geometry() : QRect(0, 0, 1280, 800);
}

void TFrmAvvio::SetWindowArea()
{
    {
        const QScopedValueRollback<bool> setting(m_settingArea, true);
        if (Maximised) {
            Maximised = false;
            // The window system's own maximised state goes too; back where
            // it was, but never off the screen.
            setWindowState(windowState() & ~Qt::WindowMaximized);
            setGeometry(ClampToArea(SavedBounds, ScreenArea()));
        } else {
            SavedBounds = geometry();
            setGeometry(ScreenArea()); // the work area, where it lies on the screen
            Maximised = true;
        }
    }
    AvvioRepaint(2);
    if (SideMenuOpen())
        RelayoutPending = true;
}

void TFrmAvvio::FollowWindowState()
{
    if (m_settingArea || !m_shown || isMinimized())
        return;
    const bool maximised = windowState().testFlag(Qt::WindowMaximized) || size() == ScreenArea().size();
    // A restore comes back to the bounds the window last had unmaximised.
    if (!maximised)
        SavedBounds = geometry();
    if (maximised != Maximised) {
        Maximised = maximised;
        SetIconMaximize();
    }
}

void TFrmAvvio::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        FollowWindowState();
}

void TFrmAvvio::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FollowWindowState();
}

void TFrmAvvio::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    FollowWindowState();
}

void TFrmAvvio::SetIconizeWindows()
{
    showMinimized();
}

void TFrmAvvio::SetIconMaximize()
{
    DrawFromFile("iListMaximize", MaximizePictures(), Maximised ? 1 : 0, pnlTitle->Color(), imgBtnTitleRight04);
    // The picture's ground is see-through, so that the button's own colour
    // shows round it when the pointer is on it or presses it.
    QPixmap picture = imgBtnTitleRight04->pixmap();
    picture.setMask(picture.createMaskFromColor(pnlTitle->Color(), Qt::MaskInColor));
    imgBtnTitleRight04->setPixmap(picture);
}

bool TFrmAvvio::SideMenuOpen() const
{
    return pnlAvvio->maximumWidth() > 1;
}

// The title bar's handlers, bound when the window is built.
void TFrmAvvio::ConnectTitleBar()
{
    pnlTitleCenter->OnDoubleClick = [this] { SetWindowArea(); };
    pnlTitleCenter->OnMouseDown = [this](QMouseEvent *event) { MouseDownWindows(event); };
    pnlTitleCenter->OnMouseMove = [this](QMouseEvent *event) { MouseMoveWindows(event); };
    pnlTitleCenter->OnMouseUp = [this](QMouseEvent *) { m_drag = Drag::None; };
    const std::pair<ClickPanel *, std::function<void()>> buttons[] = {
        {pnlBtnTitleRight03, [this] { SetIconizeWindows(); }},
        {pnlBtnTitleRight04, [this] { SetWindowArea(); }},
        {pnlBtnTitleRight05, [this] { close(); }},
    };
    pnlBtnTitleRight05->setProperty(LiveDuringWaits, true); // a close is heard while the program waits
    for (const auto &[button, action] : buttons) {
        ClickPanel *panel = button;
        panel->OnClick = action;
        panel->OnMouseDown = panel->OnMouseMove = [panel](QMouseEvent *event) {
            SelectBtnTitle(event->buttons() & Qt::LeftButton, panel, true);
        };
        panel->OnMouseLeave = [this, panel] { UnselectBtnTitle(panel, pnlTitle->Color()); };
    }
}
