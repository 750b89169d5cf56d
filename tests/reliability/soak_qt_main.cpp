// soak_qt: load/save cycles on the Qt editor window (offscreen unless a platform is chosen), with
// the window's own event handling between the steps; prints its figures as key=value lines.
// Usage: soak_qt [--cycles N] [--warmup N] [--max-rss-growth-kb N]
#include <cstdlib>

#include <QApplication>

#include "Soak.h"
#include "qt/Dialogs.h"
#include "qt/EditorWindow.h"

int main(int argc, char** argv)
{
    using namespace valdane;
    using ui::qt::Dialogs;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Messages are recorded and answered at once: the failed loads and refused saves of the
    // cycles must not wait in a modal loop.
    Dialogs::SetRecording(true);
    ui::qt::EditorWindow editor;
    editor.show();
    QApplication::processEvents();
    soak::Window window{editor.Surface(), editor.Process(), [] { QApplication::processEvents(); },
        [&editor] {
            const bool released
                = editor.Surface().BusyDepth() == 0 && !QApplication::overrideCursor();
            Dialogs::ClearRecorded();
            return released ? "" : "the busy pointer was left on";
        }};
    return soak::Main(argc, argv, "qt", window);
}
