#include "qt/EditorWindow.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDateTime>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QShowEvent>
#include <QTime>
#include <QTimer>
#include <QUndoStack>

#include "handlers/Handlers.h"
#include "qt/AboutDialog.h"
#include "qt/Accessible.h"
#include "qt/Arrangement.h"
#include "qt/ChangeBar.h"
#include "qt/Dialogs.h"
#include "qt/DropDown.h"
#include "qt/FieldEdit.h"
#include "qt/FileDrops.h"
#include "qt/FileFollower.h"
#include "qt/HelpGuide.h"
#include "qt/Pictures.h"
#include "qt/QtText.h"
#include "qt/RecentFiles.h"
#include "qt/ScrollingCaption.h"
#include "qt/SlotsMenu.h"
#include "qt/StatusLine.h"
#include "qt/TabKeys.h"
#include "qt/UndoHistory.h"
#include "qt/WidgetFactory.h"
#include "qt/WindowBody.h"
#include "storage/StateKinds.h"
#include "ui/Texts.h"
#include "workflow/Follow.h"
#include "workflow/Questions.h"
#include "workflow/Reports.h"

namespace valdane::ui::qt {

namespace {

// Where the open dialog started last, remembered between runs.
const QString kLastFolderKey = QStringLiteral("open/lastFolder");
// Whether a save keeps the file as it was loaded in NAME.bak first; on unless turned off.
const QString kKeepBackupKey = QStringLiteral("save/keepBackup");

}  // namespace

EditorWindow::EditorWindow(Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent)
    , m_dialogs(dialogs)
    , m_surface(this, dialogs)
{
    InstallAccessibility();
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(FromUtf8(kWindowCaption));
    setWindowIcon(WindowIcon());

    m_recheck = new QTimer(this);
    m_recheck->setSingleShot(true);
    m_recheck->setInterval(0);
    connect(m_recheck, &QTimer::timeout, this, &EditorWindow::Recheck);
    m_history = new UndoHistory(
        m_surface, [this] { return !m_running; }, this);
    connect(m_history, &UndoHistory::Restored, this, &EditorWindow::Restored);
    m_surface.SetEvents(m_history->Watch(WatchedEvents()));
    m_body = new WindowBody(this);
    m_client = m_body->Client();
    setCentralWidget(m_body);
    m_follower = new FileFollower(m_body->Bar(),
        {[this] { return Opened(); }, [this] { return UnsavedCount(); },
            [this] { return m_running; },
            [this](const QString& path, OpenWay way) { OpenFile(path, way); }},
        this);
    connect(m_body->Bar(), &ChangeBar::Toggled, this, [this] {
        // The bar is news as a status message is.
        if (!m_body->Bar()->isHidden())
            m_status->Announce(m_body->Bar()->Text());
    });
    m_drops = new FileDrops(this, [this](const QString& path) { OpenFile(path); });
    // Below the arrangement, which keeps its place and size.
    m_status = new StatusLine(this);
    setStatusBar(m_status);

    CreateMenus();
    m_widgets = std::make_unique<WidgetFactory>(
        m_surface, m_client, [this](Ctl c, int i, QWidget* widget) { Made(c, i, widget); });
    m_widgets->MakeStartUp();
    m_history->Clear();

    new TabKeys(m_surface, this);
    FitOnScreen(this);
    m_surface.Widget(Ctl::tbsOptions, -1)->setFocus();

    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setObjectName(QStringLiteral("tmrScroll"));
    m_scrollTimer->setInterval(kScrollInterval);
    connect(m_scrollTimer, &QTimer::timeout, this, &EditorWindow::ScrollCaption);
    // The caption's page coming into view or leaving it starts or stops the caption.
    const PageElement page = PageOfElement(Ctl::lblScroll, -1);
    m_surface.Widget(page.pages, page.element)->installEventFilter(this);
    UpdateScrolling();
}

EditorWindow::~EditorWindow()
{
    // Nothing is made for a window on its way out.
    m_surface.SetPageMaker(nullptr);
    // A pointer left busy by an interrupted run must not outlive the window.
    while (m_surface.BusyDepth() > 0)
        m_surface.SetBusy(false);
}

void EditorWindow::Made(Ctl c, int i, QWidget* widget)
{
    if (const QString tip = FromUtf8(workflow::GrantTip(c)); !tip.isEmpty()) {
        widget->setToolTip(tip);
        widget->setAccessibleDescription(tip);
    }
    // A text box would take a dropped file's name as text.
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractScrollArea*>(widget))
        m_drops->Cover(widget);
    if (c == Ctl::lblScroll && i == -1) {
        m_caption = static_cast<ScrollingCaption*>(widget);
        connect(m_caption, &ScrollingCaption::PausedChanged, this, &EditorWindow::UpdateScrolling);
    }
}

void EditorWindow::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* open = file->addAction(
        QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), this, &EditorWindow::Open);
    open->setObjectName(QStringLiteral("mnuFileOpen"));
    auto openPath = [this](const QString& path) { OpenFile(path); };
    m_recent = new RecentFiles(file->addMenu(QStringLiteral("Open &Recent")), openPath, this);
    m_slots = new SlotsMenu(file->addMenu(QStringLiteral("S&lots")), openPath, this);
    // Filled as the menu opens, so that missing files and new slots show as they are now.
    connect(file, &QMenu::aboutToShow, this, [this] {
        m_recent->Fill();
        m_slots->Fill(Opened().path);
    });
    connect(
        m_follower, &FileFollower::FolderChanged, this, [this] { m_slots->Fill(Opened().path); });
    QAction* save = file->addAction(
        QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), this, &EditorWindow::Save);
    save->setObjectName(QStringLiteral("mnuFileSave"));
    CreateHistoryMenus(file);
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileSep"));
    QAction* backup = file->addAction(QStringLiteral("Keep a &Backup Before the First Save"));
    backup->setObjectName(QStringLiteral("mnuFileBackup"));
    backup->setCheckable(true);
    m_process.keepBackup = QSettings().value(kKeepBackupKey, true).toBool();
    backup->setChecked(m_process.keepBackup);
    connect(backup, &QAction::toggled, this, [this](bool on) {
        m_process.keepBackup = on;
        QSettings().setValue(kKeepBackupKey, on);
    });
    file->addAction(m_follower->MakeToggle(this));
    file->addSeparator()->setObjectName(QStringLiteral("mnuFileBackupSep"));
    // Exit ends the program at once, without saving; edits that are not saved are asked about.
    QAction* exit = file->addAction(QStringLiteral("&Exit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("mnuFileExit"));
    // The platform's Quit keys, or Ctrl+Q where it names none.
    const QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    exit->setShortcuts(quit.isEmpty() ? QList{QKeySequence(Qt::CTRL | Qt::Key_Q)} : quit);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(QStringLiteral("&Help"), this, &EditorWindow::ShowHelp)
        ->setObjectName(QStringLiteral("mnuFileHelp"));
    help->addSeparator()->setObjectName(QStringLiteral("mnuHelpSep"));
    QAction* about = help->addAction(QStringLiteral("&About"), this, &EditorWindow::ShowAbout);
    about->setObjectName(QStringLiteral("mnuFileAbout"));
}

void EditorWindow::CreateHistoryMenus(QMenu* file)
{
    m_revert
        = file->addAction(QStringLiteral("&Revert to Saved"), this, &EditorWindow::RevertToSaved);
    m_revert->setObjectName(QStringLiteral("mnuFileRevert"));
    m_revert->setEnabled(false);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    QAction* undo = m_history->Stack()->createUndoAction(edit, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("mnuEditUndo"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction* redo = m_history->Stack()->createRedoAction(edit, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("mnuEditRedo"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(undo);
    edit->addAction(redo);
}

QRect EditorWindow::PixelRect(const TwipRect& rect) const
{
    return qt::PixelRect(m_surface, rect);
}

void EditorWindow::ScrollCaption()
{
    m_surface.SetLeft(Ctl::lblScroll, -1, tmrScroll_Timer(m_surface.Left(Ctl::lblScroll, -1)));
}

bool EditorWindow::OpenFile(const QString& path, OpenWay way)
{
    // A reload the user chose discards the edits on purpose; one that follows the file runs only
    // while nothing is unsaved.
    if (way == OpenWay::Chosen && !path.isEmpty() && !MayDiscardEdits()) {
        SetResult(workflow::OpenCancelledText(m_process.currentFile));
        return false;
    }
    return LoadFile(path, way);
}

bool EditorWindow::LoadFile(const QString& path, OpenWay way)
{
    if (path.isEmpty()) {
        // A cancelled dialog yields no name, which loads nothing.
        SetResult(workflow::OpenCancelledText(m_process.currentFile));
        return false;
    }
    // What the file held as the window showed it: a reload of a file changed on disk names what
    // changed.
    const workflow::FileValues before = m_fileValues;
    const bool grantsSet = !workflow::NextSaveAlso(m_surface).empty();
    const int messages = m_surface.MessagesShown();
    workflow::LoadResult result = workflow::LoadResult::Failed;
    m_running = true;
    const bool ran = Guarded(workflow::kOpenFailedTitle, [&] {
        result
            = workflow::LoadStateFile(m_surface, m_process, QFile::encodeName(path).toStdString());
    });
    m_running = false;
    if (ran && result == workflow::LoadResult::Loaded) {
        m_fileValues = workflow::ValuesAfterLoad(m_surface);
        m_history->Clear();
        m_firstSave.Loaded(m_surface);
        m_grantsChangeFile.reset();
        ShowTitle();
        ExplainWithheldRecords();
        m_status->SetFile(path, FromUtf8(workflow::FormatInWords(m_process.format)));
        QSettings().setValue(kLastFolderKey, QFileInfo(path).absolutePath());
        m_recent->Add(path);
        if (way == OpenWay::Chosen) {
            SetResult(workflow::LoadedText(
                m_process.currentFile, m_surface.MessagesShown() - messages, grantsSet));
        } else {
            const QDateTime changed = QDateTime::fromMSecsSinceEpoch(
                m_process.loaded ? m_process.loaded->modifiedNs / 1000000 : 0);
            SetResult(workflow::ReloadedFromDiskText(m_process.currentFile,
                changed.toString(QStringLiteral("HH:mm:ss")).toStdString(),
                workflow::UnsavedChanges(before, m_surface, m_process)));
        }
    } else {
        SetResult(workflow::OpenFailedText(m_surface.LastMessage().text, m_process.currentFile));
    }
    FileHandled();
    Recheck();
    return ran && result == workflow::LoadResult::Loaded;
}

OpenedFile EditorWindow::Opened() const
{
    return {QFile::decodeName(m_process.currentFile.c_str()), m_process.loaded};
}

std::size_t EditorWindow::UnsavedCount() const
{
    return workflow::UnsavedChanges(m_fileValues, m_surface, m_process).size();
}

void EditorWindow::FileHandled()
{
    m_follower->Track();
    m_slots->Fill(Opened().path);
}

void EditorWindow::Open()
{
    // Asked before the dialog, whose file is then opened without asking again.
    if (!MayDiscardEdits())
        return;
    // The dialog starts where the player's states are: the open file's folder with its kind's
    // entry chosen, else the folder a state was last opened from.
    QString folder = QSettings().value(kLastFolderKey).toString();
    QString selected;
    if (!m_process.currentFile.empty()) {
        folder = QFileInfo(QFile::decodeName(m_process.currentFile.c_str())).absolutePath();
        if (const auto kind = storage::KindWithId(m_process.format))
            selected = Dialogs::FileDialogFilter(storage::Info(*kind).filter);
    }
    LoadFile(m_dialogs.OpenFileName(
                 this, Dialogs::FileDialogFilter(OpenDialogFilter()), folder, selected),
        OpenWay::Chosen);
}

void EditorWindow::RevertToSaved()
{
    if (!m_process.currentFile.empty())
        OpenFile(QFile::decodeName(m_process.currentFile.c_str()));
}

bool EditorWindow::MayDiscardEdits()
{
    if (m_process.currentFile.empty())
        return true;
    const auto changes = workflow::UnsavedChanges(m_fileValues, m_surface, m_process);
    const bool grants = GrantsChangeFile();
    if (changes.empty() && !grants)
        return true;
    const workflow::Question question = workflow::DiscardQuestion(
        m_process.currentFile, changes, grants ? workflow::NextSaveAlso(m_surface) : std::string());
    switch (m_dialogs.AskDiscard(this, question)) {
    case DiscardAnswer::Save:
        return Save();
    case DiscardAnswer::Discard:
        return true;
    case DiscardAnswer::Cancel:
        break;
    }
    return false;
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    if (MayDiscardEdits())
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

bool EditorWindow::GrantsChangeFile()
{
    if (m_process.currentFile.empty())
        return false;
    std::vector<workflow::GrantByte> writes = workflow::GrantWrites(m_surface, m_process);
    if (writes.empty())
        return false;
    if (!m_grantsChangeFile || writes != m_grantWrites) {
        // A file that cannot be read now is taken to differ: asking once too often loses nothing.
        m_grantsChangeFile = workflow::WouldChangeFile(writes, m_process).value_or(true);
        m_grantWrites = std::move(writes);
    }
    return *m_grantsChangeFile;
}

bool EditorWindow::ConfirmFirstSave()
{
    const std::string& path = m_process.currentFile;
    if (m_firstSave.AskUnmarked(m_process)) {
        if (!m_dialogs.AskWriteUnmarked(this, workflow::UnmarkedQuestion(path)))
            return false;
        m_firstSave.UnmarkedAnswered();
    }
    const std::vector<workflow::CarriedGrant> carried = m_firstSave.Carried(m_surface);
    if (carried.empty())
        return true;
    switch (m_dialogs.AskCarriedGrants(this, workflow::CarriedGrantsQuestion(path, carried))) {
    case CarriedGrantsAnswer::Cancel:
        return false;
    case CarriedGrantsAnswer::SaveWithout:
        m_history->Record(std::string(workflow::kCarriedGrantsCleared), [&] {
            for (const workflow::CarriedGrant& grant : carried) {
                if (Info(grant.ctl).kind == Kind::Check)
                    m_surface.SetCheckValue(grant.ctl, -1, 0);
                else if (workflow::GrantSet(m_surface, grant.ctl))
                    m_surface.Press(grant.ctl);
            }
        });
        break;
    case CarriedGrantsAnswer::SaveWith:
        break;
    }
    m_firstSave.CarriedAnswered(path);
    return true;
}

void EditorWindow::ShowTitle()
{
    const std::string& path = m_process.currentFile;
    setWindowTitle(FromUtf8(workflow::WindowTitle(path, "[*]")));
    setWindowFilePath(QFile::decodeName(path.c_str()));
    m_revert->setEnabled(!path.empty());
}

void EditorWindow::Restored(Ctl c, int i)
{
    // The step's field comes to the front, as the user saw it change.
    if (const Ctl strip = Info(c).page.strip; strip != Ctl::Count)
        m_surface.SelectTab(strip, PageIndex(c, i) + 1);
    m_firstSave.GrantEdited(m_surface, c, m_process.currentFile);
    m_recheck->start();
}

bool EditorWindow::Save()
{
    // Before the first Open there is no file name, and the save does nothing.
    const std::string path = m_process.currentFile;
    if (path.empty()) {
        SetResult(workflow::NothingToSaveText());
        return false;
    }
    if (!ConfirmFirstSave()) {
        SetResult(std::string(workflow::kSaveCancelled));
        return false;
    }
    workflow::SaveResult result = workflow::SaveResult::Failed;
    m_running = true;
    const bool ran = Guarded(workflow::kSaveFailedTitle,
        [&] { result = workflow::SaveStateFile(m_surface, m_process, path); });
    m_running = false;
    const std::string clock
        = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
    if (!ran)
        result = workflow::SaveResult::Failed;
    // A save ends with the file loaded again, but for an early one, which wrote only the records.
    if (result == workflow::SaveResult::Saved || result == workflow::SaveResult::Reloaded) {
        m_fileValues = workflow::ValuesAfterLoad(m_surface);
        ExplainWithheldRecords();
    } else if (result == workflow::SaveResult::SavedEarly) {
        workflow::NoteSaved(m_fileValues, m_surface, m_process);
    }
    // A save keeps the history, a reload of the file changed on disk does not.
    if (result == workflow::SaveResult::Reloaded)
        m_history->Clear();
    else if (result == workflow::SaveResult::Saved || result == workflow::SaveResult::SavedEarly)
        m_history->Resync();
    m_grantsChangeFile.reset();
    switch (result) {
    case workflow::SaveResult::NoFile:
        break;
    case workflow::SaveResult::Saved:
        SetResult(workflow::SavedText(path, clock, m_process.bytesChanged, m_process.backup));
        break;
    case workflow::SaveResult::SavedEarly:
        SetResult(workflow::SavedEarlyText(
            path, clock, m_process.bytesChanged, ui::kPerCharacter - 1, m_process.backup));
        break;
    case workflow::SaveResult::Refused:
        SetResult(workflow::RefusedText(m_process.refused));
        FocusRefusedField();
        break;
    case workflow::SaveResult::Failed:
        SetResult(workflow::SaveFailedText(m_surface.LastMessage().text));
        break;
    case workflow::SaveResult::Cancelled:
        SetResult(std::string(workflow::kSaveCancelled));
        break;
    case workflow::SaveResult::Reloaded:
        SetResult(workflow::ReloadedText(path));
        break;
    }
    FileHandled();
    Recheck();
    return result == workflow::SaveResult::Saved || result == workflow::SaveResult::SavedEarly;
}

void EditorWindow::FocusRefusedField()
{
    if (m_process.refused.empty())
        return;
    const gamedata::Problem& first = m_process.refused.front();
    // The field's own tab comes to the front the way a click on it would bring it.
    if (const Ctl strip = Info(first.ctl).page.strip; strip != Ctl::Count)
        m_surface.SelectTab(strip, PageIndex(first.ctl, first.element) + 1);
    QWidget* field = m_surface.Widget(first.ctl, first.element);
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

void EditorWindow::ExplainWithheldRecords()
{
    for (int slot = 0; slot < kPerCharacter; ++slot) {
        const QString why = m_process.NameFaceChanged[static_cast<std::size_t>(slot)]
            ? FromUtf8(workflow::OnlyNameAndFaceSaved(slot))
            : QString();
        for (const workflow::ControlElement& field : workflow::RecordFields(slot)) {
            QWidget* widget = m_surface.Widget(field.ctl, field.element);
            if (auto* edit = qobject_cast<FieldEdit*>(widget)) {
                edit->SetWithheld(why);
            } else if (auto* list = qobject_cast<DropDown*>(widget)) {
                list->SetWithheld(why);
            } else {
                widget->setToolTip(why);
                // A switch otherwise describes itself by its state. Set only when it changes:
                // each setting is news for assistive technology.
                const QString description = why.isEmpty() && Info(field.ctl).kind == Kind::Switch
                    ? FromUtf8(m_surface.Caption(field.ctl, field.element))
                    : why;
                if (widget->accessibleDescription() != description)
                    widget->setAccessibleDescription(description);
            }
        }
    }
}

void EditorWindow::SetResult(const std::string& text)
{
    m_status->SetResult(FromUtf8(text));
}

Events EditorWindow::WatchedEvents()
{
    Events events = EditorEvents();
    auto watch = [this](auto handler) {
        return [this, handler](ui::Surface& ui, Ctl c, int i) {
            handler(ui, c, i);
            Edited(c, i);
        };
    };
    events.textChanged = watch(events.textChanged);
    events.click = watch(events.click);
    return events;
}

void EditorWindow::Edited(Ctl c, int i)
{
    m_recheck->start();
    if (m_running)
        return;
    m_firstSave.GrantEdited(m_surface, c, m_process.currentFile);
    if (const auto slot = workflow::ChangedRecordOf(m_process, c, i))
        SetResult(workflow::OnlyNameAndFaceSaved(*slot));
}

void EditorWindow::Recheck()
{
    m_recheck->stop();
    m_status->SetNextSave(FromUtf8(workflow::NextSaveAlso(m_surface)));
    const auto changes = workflow::UnsavedChanges(m_fileValues, m_surface, m_process);
    m_status->SetUnsaved(
        FromUtf8(workflow::UnsavedText(changes)), FromUtf8(workflow::UnsavedText(changes, true)));
    setWindowModified(!changes.empty() || GrantsChangeFile());
    m_follower->EditsChanged();
    // With no file open nothing is saved, so nothing is refused.
    std::vector<gamedata::Problem> problems;
    if (!m_process.currentFile.empty()) {
        bool early = false;
        problems = workflow::PlanSave(m_surface, m_process, early).Problems();
    }
    for (int k = 0; k < static_cast<int>(Ctl::Count); ++k) {
        const auto c = static_cast<Ctl>(k);
        if (Info(c).kind != Kind::Text)
            continue;
        for (int i : Elements(c)) {
            const auto problem = std::find_if(problems.begin(), problems.end(),
                [c, i](const gamedata::Problem& p) { return p.ctl == c && p.element == i; });
            static_cast<FieldEdit*>(m_surface.Widget(c, i))
                ->SetRefusal(
                    problem == problems.end() ? QString() : FromUtf8(gamedata::Expected(*problem)));
        }
    }
}

bool EditorWindow::CaptionScrolling() const
{
    return m_scrollTimer->isActive();
}

void EditorWindow::UpdateScrolling()
{
    if (!m_scrollTimer)
        return;
    // Its page in view, in a window not minimised, and not paused by the user.
    const bool seen = isVisible() && !isMinimized() && m_caption && m_caption->isVisible()
        && !m_caption->Paused();
    if (seen && !m_scrollTimer->isActive())
        m_scrollTimer->start();
    else if (!seen && m_scrollTimer->isActive())
        m_scrollTimer->stop();
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Once the page's children know it too: they are shown or hidden after the page's own event.
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        QMetaObject::invokeMethod(this, &EditorWindow::UpdateScrolling, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

void EditorWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        UpdateScrolling();
}

void EditorWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        QTimer::singleShot(0, this, [this] { KeepOnScreen(this); });
    UpdateScrolling();
}

void EditorWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    UpdateScrolling();
}

bool EditorWindow::Guarded(const char* title, const std::function<void()>& action)
{
    // An exception must not cross Qt's event loop; the engine does not throw, but memory can run
    // out. The busy pointer is given back on the way out of the run.
    std::string reason;
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "unknown";
    }
    m_surface.ShowMessage(
        {title, "Stopped by an unexpected error (" + reason + ").", Icon::Critical});
    return false;
}

void EditorWindow::ShowHelp()
{
    if (!m_help)
        m_help = new HelpGuide(this);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void EditorWindow::ShowAbout()
{
    if (!m_about)
        m_about = new AboutDialog(this);
    // Modal without a nested event loop: the editor takes no input until the box is closed.
    m_about->open();
}

}  // namespace valdane::ui::qt
