// soak_qt: load/save cycles on the Qt editor window (offscreen unless a platform is chosen), with
// the window's own event handling between the steps; prints its figures as key=value lines.
// Usage: soak_qt [--cycles N] [--warmup N] [--max-rss-growth-kb N]
#include <cstdlib>

#include <QApplication>

#include "RecordedDialogs.h"
#include "Soak.h"
#include "qt/EditorWindow.h"

int main(int argc, char** argv)
{
    using namespace valdane;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Messages are recorded and answered at once: the failed loads and refused saves of the
    // cycles must not wait in a modal loop.
    qttest::RecordedDialogs dialogs;
    ui::qt::EditorWindow editor(dialogs);
    editor.show();
    QApplication::processEvents();
    soak::Window window{editor.Surface(), editor.Process(), [] { QApplication::processEvents(); },
        [&editor, &dialogs] {
            const bool released
                = editor.Surface().BusyDepth() == 0 && !QApplication::overrideCursor();
            dialogs.Clear();
            return released ? "" : "the busy pointer was left on";
        }};
    return soak::Main(argc, argv, "qt", window);
}
