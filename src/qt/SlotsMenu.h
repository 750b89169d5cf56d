#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QMenu;

namespace valdane::ui::qt {

// File > Slots: the open state's numbered siblings of the same game and emulator, with their
// times and the newest marked. Slots 0 to 9 are Ctrl+0 … Ctrl+9 away, keys the tab strips do not
// use. Picking one opens it the way every open goes.
class SlotsMenu : public QObject
{
    Q_OBJECT
public:
    SlotsMenu(QMenu* menu, std::function<void(const QString&)> open, QObject* parent);

    // Lists the siblings of `path` as the folder holds them now.
    void Fill(const QString& path);

private:
    QMenu* m_menu;
    std::function<void(const QString&)> m_open;
};

}  // namespace valdane::ui::qt
