#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

namespace valdane::ui::qt {

// A state file dropped anywhere on the window opens it, the way every open goes (with the same
// checks as File > Open: a file that is no state is refused with the reason). Text boxes would
// take the dropped file's name as text: a file is theirs no more than the window's.
class FileDrops : public QObject
{
    Q_OBJECT
public:
    FileDrops(QWidget* window, std::function<void(const QString&)> open);

    // Also over this widget, which would otherwise take the drop as text.
    void Cover(QWidget* widget);

    // The one local file a drag carries, or empty.
    static QString DroppedFile(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> m_open;
};

}  // namespace valdane::ui::qt
