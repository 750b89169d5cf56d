#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include <QObject>
#include <QString>

#include "qt/OpenedFile.h"
#include "storage/Fingerprint.h"

class QAction;
class QFileSystemWatcher;
class QTimer;

namespace valdane::ui::qt {

class ChangeBar;

// Follows the open state on disk while the emulator writes it: once a change has settled (no
// event for a short while, and the file reads), a window without edits loads it again; one with
// edits shows the bar, which offers the reload or keeping the edits. A file that holds what the
// window last loaded or saved is no change, whatever its times say, so the window's own saves go
// unreported. Nothing runs while nothing happens on disk: the system tells of changes.
class FileFollower : public QObject
{
    Q_OBJECT
public:
    // What the follower needs of the window.
    struct Window
    {
        std::function<OpenedFile()> opened;
        std::function<std::size_t()> unsaved;  // the edits a load would discard
        std::function<bool()> busy;  // a load or a save is running
        std::function<void(const QString& path, OpenWay way)> open;
    };

    FileFollower(ChangeBar* bar, Window window, QObject* parent);

    // File > Follow Changes on Disk, remembered between runs.
    QAction* MakeToggle(QObject* parent);
    bool On() const { return m_on; }
    void SetOn(bool on);
    // How long the file must stay still before it is read.
    void SetSettle(int milliseconds);

    // After every load and save: what is open now.
    void Track();
    // After the window's values changed: the bar counts the edits a reload would discard.
    void EditsChanged();

signals:
    // Something changed in the open file's folder (a slot written, a file removed).
    void FolderChanged();

private:
    void Watch();
    void Stirred();
    void Settled();
    void Offer();
    void Tell(const QString& text);

    ChangeBar* m_bar;
    Window m_window;
    QFileSystemWatcher* m_watcher = nullptr;  // made when the first file is followed
    QTimer* m_settle;
    bool m_on = true;
    QString m_path;
    std::optional<storage::Fingerprint> m_loaded;
    std::optional<storage::Fingerprint>
        m_kept;  // the version the bar offers, or the user kept the edits over
    QString m_dismissed;  // the last trouble the user dismissed
    int m_failures = 0;
};

}  // namespace valdane::ui::qt
