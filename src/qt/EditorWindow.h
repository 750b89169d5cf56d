#pragma once

#include <functional>
#include <memory>

#include <QMainWindow>

#include "qt/Layout.h"
#include "qt/OpenedFile.h"
#include "qt/QtSurface.h"
#include "workflow/FirstSave.h"
#include "workflow/GrantEffects.h"
#include "workflow/Unsaved.h"
#include "workflow/Workflow.h"

class QAction;
class QMenu;
class QTimer;

namespace valdane::ui::qt {

class AboutDialog;
class ScrollingCaption;
class Dialogs;
class FileDrops;
class FileFollower;
class HelpGuide;
class RecentFiles;
class SlotsMenu;
class StatusLine;
class UndoHistory;
class WidgetFactory;
class WindowBody;

// frmEditor: every control of the Controls table, placed from the Layout tables, reached by the
// editor logic through QtSurface. The window holds no rule of its own: user events go to the shared
// handlers, File > Open and Save to the workflow. Its widgets are made by the widget factory and
// placed by the arrangement; this class is the menus, open and save, and what follows an edit.
class EditorWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Every message box and file dialog goes through `dialogs`, which must outlive the window.
    explicit EditorWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~EditorWindow() override;

    QtSurface& Surface() { return m_surface; }
    workflow::Process& Process() { return m_process; }
    // Pixels per twip times 15: one factor for the whole arrangement.
    double Scale() const { return m_surface.Scale(); }
    QRect PixelRect(const TwipRect& rect) const;

    // Every way a file is opened comes through here: File > Open with the chosen file, the command
    // line, Open Recent, a slot, a drop, and the state loaded again after it changed on disk.
    // Edits that are not saved are asked about first, but for a reload the user chose or one
    // that follows the file while nothing is unsaved. True when it was loaded.
    bool OpenFile(const QString& path, OpenWay way = OpenWay::Chosen);
    void Open();
    // True when the file now holds what the window shows.
    bool Save();
    // File > Revert to Saved: the open file loaded again, asked about first.
    void RevertToSaved();
    void ShowAbout();
    // Before edits that are not saved would be lost: asks Save, Discard or Cancel, and saves if
    // told to. True when the caller may go on; nothing is asked when nothing is unsaved.
    bool MayDiscardEdits();
    UndoHistory& History() { return *m_history; }

    StatusLine& StatusBar() { return *m_status; }
    bool CaptionScrolling() const;
    void ShowHelp();

    // The open file and what it held at the last load or save, for the parts that follow it.
    OpenedFile Opened() const;
    // The edits a load would discard.
    std::size_t UnsavedCount() const;
    FileFollower& Follower() { return *m_follower; }
    RecentFiles& Recent() { return *m_recent; }
    WindowBody& Body() { return *m_body; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenus();
    // File > Revert to Saved and the Edit menu, after the File menu's Save.
    void CreateHistoryMenus(QMenu* file);
    bool LoadFile(const QString& path, OpenWay way);
    // The questions before the first save of a file: its mark, grants carried over from before.
    bool ConfirmFirstSave();
    // Whether the grants set would change the file, read once per load or save and grant set.
    bool GrantsChangeFile();
    void ShowTitle();
    void Restored(Ctl c, int i);
    // What the window adds to a control element's widget once it is made.
    void Made(Ctl c, int i, QWidget* widget);
    void ScrollCaption();
    // The caption moves only while someone can see it, and carries on from where it stopped.
    void UpdateScrolling();
    // Runs a load or save so that an exception ends in a message titled `title`; false then.
    bool Guarded(const char* title, const std::function<void()>& action);
    // Every change of a value comes through here, from the user or from code.
    Events WatchedEvents();
    void Edited(Ctl c, int i);
    // Soon after values change: what the next save also applies, and which fields it would refuse.
    void Recheck();
    void FocusRefusedField();
    // The reason a record's fields are empty and disabled, where they are, as their tooltip.
    void ExplainWithheldRecords();
    void SetResult(const std::string& text);
    // After a load or a save: what follows the open file learns of it.
    void FileHandled();

    Dialogs& m_dialogs;
    QtSurface m_surface;
    workflow::Process m_process;
    workflow::FileValues m_fileValues;  // what the file holds, as the window showed it
    QWidget* m_client = nullptr;
    WindowBody* m_body = nullptr;
    FileFollower* m_follower = nullptr;
    RecentFiles* m_recent = nullptr;
    SlotsMenu* m_slots = nullptr;
    FileDrops* m_drops = nullptr;
    HelpGuide* m_help = nullptr;
    std::unique_ptr<WidgetFactory> m_widgets;
    QTimer* m_scrollTimer = nullptr;
    ScrollingCaption* m_caption = nullptr;
    QTimer* m_recheck = nullptr;
    StatusLine* m_status = nullptr;
    bool m_running = false;  // a load or save sets values: those are no user's edits
    UndoHistory* m_history = nullptr;
    workflow::FirstSave m_firstSave;
    std::vector<workflow::GrantByte>
        m_grantWrites;  // the last grants asked about, and their answer
    std::optional<bool> m_grantsChangeFile;
    QAction* m_revert = nullptr;
    AboutDialog* m_about = nullptr;
};

}  // namespace valdane::ui::qt
