#include "qt/WindowBody.h"

#include <utility>

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "qt/ChangeBar.h"

namespace valdane::ui::qt {

namespace {

// A scroll area that asks for its whole widget: Qt's own caps its wish at a few dozen lines.
class PageScroller : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->size() + QSize(frame, frame) : QScrollArea::sizeHint();
    }
};

QRect FreeArea(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window frame's own width and height around the client area; before the window manager gave
// it one, room for a title bar and borders of the usual size.
QSize FrameExtra(const QWidget* window)
{
    const QSize extra = window->frameGeometry().size() - window->geometry().size();
    if (!extra.isEmpty() || window->isVisible())
        return extra;
    const int border = 2 * window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return {border, border + window->style()->pixelMetric(QStyle::PM_TitleBarHeight)};
}

}  // namespace

WindowBody::WindowBody(QWidget* parent)
    : QWidget(parent)
    , m_client(new QWidget)
    , m_bar(new ChangeBar(this))
    , m_scroller(new PageScroller(this))
{
    setObjectName(QStringLiteral("frmEditorBody"));
    m_client->setObjectName(QStringLiteral("frmEditorClient"));
    m_scroller->setObjectName(QStringLiteral("frmEditorScroll"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setAlignment(Qt::AlignCenter);
    m_scroller->setWidget(m_client);
    // The fields take the focus, not the area around them; the one that takes it comes into view
    // however it got it (Tab, a tab key, a refused save's field).
    m_scroller->setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_client->isAncestorOf(now))
            m_scroller->ensureWidgetVisible(now, 0, 0);
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    column->addWidget(m_scroller, 1);
    // The window makes room for the bar, and gives it back, so the pages need not scroll for it.
    connect(m_bar, &ChangeBar::Toggled, this, [this] {
        const int delta = m_bar->isHidden() ? -std::exchange(m_barHeight, 0)
                                            : (m_barHeight = m_bar->sizeHint().height());
        FollowBodySize(window(), delta);
    });
}

void FitOnScreen(QWidget* window)
{
    const QRect free = FreeArea(window);
    if (free.isEmpty())
        return;
    const QSize extra = FrameExtra(window);
    const QSize size = window->sizeHint().boundedTo(free.size() - extra);
    window->resize(size);
    QRect frame(QPoint(), size + extra);
    frame.moveCenter(free.center());
    frame.moveLeft(std::max(frame.left(), free.left()));
    frame.moveTop(std::max(frame.top(), free.top()));
    window->move(frame.topLeft());
}

void KeepOnScreen(QWidget* window)
{
    const QRect free = FreeArea(window);
    if (!free.isEmpty() && !free.contains(window->frameGeometry())
        && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        FitOnScreen(window);
}

void FollowBodySize(QWidget* window, int delta)
{
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect free = FreeArea(window);
    const QSize extra = FrameExtra(window);
    QSize size(window->width(), window->height() + delta);
    if (!free.isEmpty())
        size = size.boundedTo(free.size() - extra);
    window->resize(size.expandedTo(window->minimumSizeHint()));
    if (free.isEmpty())
        return;
    // Grown past the screen's lower edge: up as far as it needs.
    QRect frame = window->frameGeometry();
    if (frame.bottom() > free.bottom())
        frame.moveBottom(free.bottom());
    frame.moveTop(std::max(frame.top(), free.top()));
    window->move(frame.topLeft());
}

}  // namespace valdane::ui::qt
