#pragma once

#include <functional>
#include <vector>

#include <QMainWindow>

#include "qt/Layout.h"
#include "qt/QtSurface.h"
#include "workflow/Workflow.h"

class QTimer;

namespace valdane::ui::qt {

class AboutDialog;
class StatusLine;
class TabPane;
class TabStrip;

// frmEditor: every control of the Controls table, placed from the Layout tables, reached by the
// editor logic through QtSurface. The window holds no rule of its own: user events go to the shared
// handlers, File > Open and Save to the workflow.
class EditorWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit EditorWindow(QWidget* parent = nullptr);
    ~EditorWindow() override;

    QtSurface& Surface() { return m_surface; }
    workflow::Process& Process() { return m_process; }
    // Pixels per twip times 15: one factor for the whole arrangement, the smallest at which every
    // caption fits in the default font (never below 1).
    double Scale() const { return m_surface.Scale(); }
    QRect PixelRect(const TwipRect& rect) const;

    // File > Open with a chosen file; also how a file named on the command line is opened.
    void OpenFile(const QString& path);
    void Open();
    void Save();
    void ShowAbout();

    StatusLine& StatusBar() { return *m_status; }
    bool CaptionScrolling() const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Sized
    {
        QWidget* widget;
        TwipRect rect;
        QSize needed;  // pixels the widget's text needs; empty when it may shrink freely
    };

    struct Strip
    {
        Ctl ctl;
        TabStrip* bar;
        TabPane* pane;
        TwipRect rect;
    };

    void CreateMenus();
    void CreateStrip(Ctl strip);
    void CreatePages(Ctl pages);
    void CreateControls();
    QWidget* CreateControl(Ctl c, int i, QWidget* parent);
    void CreateStaticParts();
    QWidget* Container(Spot spot, int element) const;
    void Keep(QWidget* widget, const TwipRect& rect, QSize needed = {});
    double FitScale() const;
    void PlaceAll();
    void SetTabOrder();
    void StartUpStacking();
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
    void SetResult(const std::string& text);

    QtSurface m_surface;
    workflow::Process m_process;
    QWidget* m_client = nullptr;
    QWidget* m_scrollStrip = nullptr;
    QTimer* m_scrollTimer = nullptr;
    QTimer* m_recheck = nullptr;
    StatusLine* m_status = nullptr;
    bool m_running = false;  // a load or save sets values: those are no user's edits
    AboutDialog* m_about = nullptr;
    std::vector<Sized> m_sized;
    std::vector<Strip> m_strips;
};

}  // namespace valdane::ui::qt
