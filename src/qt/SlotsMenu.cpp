/*
 * Rebuilds the slot menu from the opened file's folder each time Fill runs. The folder's file
 * names go to workflow::SiblingSlots in the file system's encoding, and the slots it returns come
 * back decoded. An empty path, or no siblings, leaves one disabled placeholder item. Each sibling
 * becomes a checkable item that opens its absolute path and is checked when it is the opened file.
 * The constructor fills with an empty path, so the menu has its placeholder before the first open.
 */
#include "qt/SlotsMenu.h"

#include <string>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include "qt/QtText.h"
#include "workflow/Slots.h"

namespace valdane::ui::qt {

namespace {

// Today's by the clock alone, older ones with their day.
QString When(const QDateTime& time)
{
    // Compared with today's date at the moment Fill runs.
    return time.date() == QDate::currentDate() ? time.toString(QStringLiteral("HH:mm:ss"))
                                               : time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

SlotsMenu::SlotsMenu(QMenu* menu, std::function<void(const QString&)> open, QObject* parent)
    : QObject(parent)
    , m_menu(menu)
    , m_open(std::move(open))
{
    m_menu->setObjectName(QStringLiteral("mnuFileSlots"));
    Fill({});
}

void SlotsMenu::Fill(const QString& path)
{
    m_menu->clear();
    std::vector<workflow::Slot> siblings;
    const QFileInfo opened(path);
    if (!path.isEmpty()) {
        std::vector<std::string> names;
        for (const QString& name : opened.dir().entryList(QDir::Files))
            names.push_back(QFile::encodeName(name).toStdString());
        siblings
            = workflow::SiblingSlots(QFile::encodeName(opened.fileName()).toStdString(), names);
    }
    if (siblings.empty()) {
        m_menu->addAction(FromUtf8(workflow::kNoSlots))->setEnabled(false);
        return;
    }
    std::vector<QFileInfo> files;
    // Starts invalid, so the first file sets it.
    QDateTime newest;
    for (const workflow::Slot& slot : siblings) {
        files.emplace_back(opened.dir(), QFile::decodeName(slot.fileName.c_str()));
        if (!newest.isValid() || files.back().lastModified() > newest)
            newest = files.back().lastModified();
    }
    for (std::size_t k = 0; k < siblings.size(); ++k) {
        const QFileInfo& file = files[k];
        const QDateTime modified = file.lastModified();
        QString text = FromUtf8(workflow::SlotMenuText(
            siblings[k], When(modified).toStdString(), siblings.size() > 1 && modified == newest));
        const QString whole = file.absoluteFilePath();
        // Doubled so a menu shows "&" itself and not a key.
        QAction* item = m_menu->addAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")),
            this, [this, whole] { m_open(whole); });
        item->setObjectName(QStringLiteral("mnuFileSlot[%1]").arg(siblings[k].number));
        item->setCheckable(true);
        // Both sides are absolute, so the check does not depend on how the path was spelled.
        item->setChecked(whole == opened.absoluteFilePath());
        // Only slots 0 to 9 get a key; slot 12 or a negative number gets none.
        if (siblings[k].number >= 0 && siblings[k].number <= 9)
            item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + siblings[k].number)));
    }
}

}  // namespace valdane::ui::qt
