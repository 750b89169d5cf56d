#pragma once

#include <functional>

#include <QObject>
#include <QStringList>

class QMenu;

namespace valdane::ui::qt {

// File > Open Recent: the last states opened, newest first, remembered between runs. A file no
// longer there shows greyed out. Picking one opens it the way every open goes.
class RecentFiles : public QObject
{
    Q_OBJECT
public:
    static constexpr int kKept = 10;

    RecentFiles(QMenu* menu, std::function<void(const QString&)> open, QObject* parent);

    void Add(const QString& path);
    QStringList Files() const;
    // Fills the menu from what is remembered, as the File menu opens.
    void Fill();

private:
    QMenu* m_menu;
    std::function<void(const QString&)> m_open;
};

}  // namespace valdane::ui::qt
