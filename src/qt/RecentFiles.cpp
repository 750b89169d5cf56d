/*
 * Keeps the recent files in one QSettings key and builds the menu from it on demand. Add reads the
 * list, puts the path first and writes it back. Fill clears the menu and adds one item per
 * remembered path, each handing its path to the open callback. Nothing is cached, so a Clear Menu
 * shows only at the next Fill.
 */
#include "qt/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace valdane::ui::qt {

namespace {

const QString kRecentKey = QStringLiteral("open/recentFiles");

// A menu takes "&" for the key that follows.
QString Escaped(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

RecentFiles::RecentFiles(QMenu* menu, std::function<void(const QString&)> open, QObject* parent)
    : QObject(parent)
    , m_menu(menu)
    , m_open(std::move(open))
{
    m_menu->setObjectName(QStringLiteral("mnuFileRecent"));
}

QStringList RecentFiles::Files() const
{
    return QSettings().value(kRecentKey).toStringList();
}

void RecentFiles::Add(const QString& path)
{
    QStringList files = Files();
    const QString whole = QFileInfo(path).absoluteFilePath();
    // Absolute paths make "a.zs1" and "./a.zs1" one entry, and the older copy is removed before
    // the path moves to the front.
    files.removeAll(whole);
    files.prepend(whole);
    // Oldest entries are cut from the end: with kKept at 10, an eleventh file drops the last one.
    while (files.size() > kKept)
        files.removeLast();
    QSettings().setValue(kRecentKey, files);
}

void RecentFiles::Fill()
{
    m_menu->clear();
    const QStringList files = Files();
    int number = 0;
    for (const QString& path : files) {
        // The digit is number % 10, so the tenth item's key is 0.
        ++number;
        const QFileInfo info(path);
        // "&1 demo.zs1 (~/saves)": the digit is the item's key in the open menu.
        const QString text
            = QStringLiteral("&%1 %2 (%3)")
                  .arg(number % 10)
                  .arg(Escaped(info.fileName()), Escaped(QDir::toNativeSeparators(info.path())));
        QAction* item = m_menu->addAction(text, this, [this, path] { m_open(path); });
        item->setObjectName(QStringLiteral("mnuFileRecent[%1]").arg(number - 1));
        item->setToolTip(path);
        // A path that is no longer a file stays listed but cannot be picked.
        item->setEnabled(info.isFile());
    }
    if (files.isEmpty()) {
        m_menu->addAction(QStringLiteral("No recent files"))->setEnabled(false);
        return;
    }
    m_menu->addSeparator();
    QAction* clear = m_menu->addAction(
        QStringLiteral("&Clear Menu"), this, [] { QSettings().remove(kRecentKey); });
    clear->setObjectName(QStringLiteral("mnuFileRecentClear"));
}

}  // namespace valdane::ui::qt
