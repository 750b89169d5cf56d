/*
 * Opens a file dropped on the window, or on any widget it covers, through the `open` callback. The
 * filter takes a drag only when it carries exactly one local file that is not a folder. Any other
 * drag goes on to the widget under it. The drop is taken as a copy, and the callback runs later
 * from the event loop.
 */
#include "qt/FileDrops.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace valdane::ui::qt {

FileDrops::FileDrops(QWidget* window, std::function<void(const QString&)> open)
    : QObject(window)
    , m_open(std::move(open))
{
    // The filter is parented to the window, so Qt deletes it with the window.
    window->setAcceptDrops(true);
    Cover(window);
}

void FileDrops::Cover(QWidget* widget)
{
    widget->installEventFilter(this);
}

QString FileDrops::DroppedFile(const QMimeData* data)
{
    // No file, or two or more, gives empty.
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    return QFileInfo(path).isDir() ? QString() : path;
}

bool FileDrops::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Returning false passes the event on to the watched widget.
        if (DroppedFile(drag->mimeData()).isEmpty())
            return false;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedFile(drop->mimeData());
        if (path.isEmpty())
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // After the drag has ended: a load may ask a question, which must not run inside it.
        QTimer::singleShot(0, this, [this, path] { m_open(path); });
        return true;
    }
    default:
        return false;
    }
}

}  // namespace valdane::ui::qt
