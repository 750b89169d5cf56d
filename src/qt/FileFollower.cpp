#include "qt/FileFollower.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSettings>
#include <QTimer>

#include "qt/ChangeBar.h"
#include "qt/QtText.h"
#include "storage/StateFile.h"
#include "workflow/Follow.h"

namespace valdane::ui::qt {

namespace {

const QString kFollowKey = QStringLiteral("follow/changesOnDisk");
// An emulator writes a state in well under this; a copy over a slow link may take a few rounds.
constexpr int kSettleMs = 300;
// A file that still does not read after this many quiet rounds is reported as unreadable.
constexpr int kReadTries = 3;

// What the file holds now, as a load would fingerprint it; fails as a load would on a file that
// is not a state the editor reads (yet: an emulator may be half-way through writing it).
storage::Outcome Fingerprint(const QString& path, storage::Fingerprint& print)
{
    storage::StateFile file(storage::RealFileSystem());
    storage::Outcome status
        = file.Open(QFile::encodeName(path).toStdString(), storage::Access::Read);
    if (status)
        status = file.TakeFingerprint(print);
    if (storage::Outcome closed = file.Close(); status && !closed)
        status = closed;
    return status;
}

}  // namespace

FileFollower::FileFollower(ChangeBar* bar, Window window, QObject* parent)
    : QObject(parent)
    , m_bar(bar)
    , m_window(std::move(window))
    , m_settle(new QTimer(this))
    , m_on(QSettings().value(kFollowKey, true).toBool())
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    connect(m_settle, &QTimer::timeout, this, &FileFollower::Settled);
    connect(m_bar, &ChangeBar::ReloadChosen, this, [this] {
        m_bar->Clear();
        m_window.open(m_path, OpenWay::Reload);
    });
    connect(m_bar, &ChangeBar::KeepChosen, this, [this] {
        m_dismissed = m_bar->Text();
        m_bar->Clear();
    });
}

QAction* FileFollower::MakeToggle(QObject* parent)
{
    auto* toggle = new QAction(QStringLiteral("&Follow Changes on Disk"), parent);
    toggle->setObjectName(QStringLiteral("mnuFileFollow"));
    toggle->setCheckable(true);
    toggle->setChecked(m_on);
    connect(toggle, &QAction::toggled, this, [this](bool on) {
        QSettings().setValue(kFollowKey, on);
        SetOn(on);
    });
    return toggle;
}

void FileFollower::SetOn(bool on)
{
    m_on = on;
    if (!on) {
        m_settle->stop();
        if (m_watcher)
            m_watcher->removePaths(m_watcher->files() + m_watcher->directories());
        m_bar->Clear();
        return;
    }
    Track();
    // Whatever happened while nobody looked.
    m_settle->start();
}

void FileFollower::SetSettle(int milliseconds)
{
    m_settle->setInterval(milliseconds);
}

void FileFollower::Track()
{
    const OpenedFile opened = m_window.opened();
    const bool sameFile = opened.path == m_path;
    const bool sameContent = sameFile && m_loaded.has_value() == opened.loaded.has_value()
        && (!m_loaded || m_loaded->SameContent(*opened.loaded));
    if (!sameFile && m_watcher)
        m_watcher->removePaths(m_watcher->files() + m_watcher->directories());
    m_path = opened.path;
    m_loaded = opened.loaded;
    // Loaded or saved anew, the window holds what the file holds: earlier news is old.
    if (!sameContent) {
        m_kept.reset();
        m_dismissed.clear();
        m_failures = 0;
        m_bar->Clear();
    }
    if (m_on && !m_path.isEmpty())
        Watch();
}

void FileFollower::Watch()
{
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &FileFollower::Stirred);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
            Stirred();
            emit FolderChanged();
        });
    }
    // The watch follows the file, not its name: a state written as a new copy swapped in for
    // the old one (and one written anew after being removed) is watched again under its name. The
    // folder's watch sees it come back.
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!m_watcher->directories().contains(folder))
        m_watcher->addPath(folder);
    if (!m_watcher->files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher->addPath(m_path);
}

void FileFollower::Stirred()
{
    if (!m_on || m_path.isEmpty())
        return;
    Watch();
    m_settle->start();
}

void FileFollower::Settled()
{
    if (!m_on || m_path.isEmpty())
        return;
    // Not in the middle of the window's own load or save (or a question it asks meanwhile).
    if (m_window.busy()) {
        m_settle->start();
        return;
    }
    if (!QFileInfo::exists(m_path)) {
        Tell(FromUtf8(workflow::GoneFromDiskText(QFile::encodeName(m_path).toStdString())));
        return;
    }
    storage::Fingerprint now;
    if (const storage::Outcome read = Fingerprint(m_path, now); !read) {
        if (++m_failures < kReadTries) {
            m_settle->start();
            return;
        }
        Tell(FromUtf8(
            workflow::UnreadableOnDiskText(QFile::encodeName(m_path).toStdString(), read.error)));
        return;
    }
    m_failures = 0;
    m_dismissed.clear();
    // As the window last loaded or saved it: its own save, or the file put back.
    if (m_loaded && now.SameContent(*m_loaded)) {
        m_bar->Clear();
        return;
    }
    if (m_kept && now.SameContent(*m_kept))
        return;
    if (m_window.unsaved() == 0) {
        m_bar->Clear();
        m_window.open(m_path, OpenWay::Follow);
        return;
    }
    m_kept = now;
    Offer();
}

void FileFollower::Offer()
{
    const std::string path = QFile::encodeName(m_path).toStdString();
    m_bar->Offer(FromUtf8(workflow::ChangedOnDiskText(path)),
        FromUtf8(workflow::ReloadDiscardingText(m_window.unsaved())),
        FromUtf8(workflow::kKeepMyEdits));
}

void FileFollower::EditsChanged()
{
    const QString offered
        = FromUtf8(workflow::ChangedOnDiskText(QFile::encodeName(m_path).toStdString()));
    if (m_kept && m_bar->Text() == offered)
        Offer();
}

void FileFollower::Tell(const QString& text)
{
    if (text == m_dismissed)
        return;
    m_bar->Tell(text, FromUtf8(workflow::kDismissBar));
}

}  // namespace valdane::ui::qt
