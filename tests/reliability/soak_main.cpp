// soak: load/save cycles on the headless window; prints its figures as key=value lines.
// Usage: soak [--cycles N] [--warmup N] [--max-rss-growth-kb N]
#include "Soak.h"
#include "headless/HeadlessSurface.h"

int main(int argc, char** argv)
{
    using namespace valdane;
    ui::HeadlessSurface ui;
    workflow::Process process;
    soak::Window window{ui, process, {}, [&ui] {
                            const bool released
                                = ui.BusyChanges().empty() || !ui.BusyChanges().back();
                            ui.ClearMessages();  // the headless window keeps every message it shows
                            return released ? "" : "the busy pointer was left on";
                        }};
    return soak::Main(argc, argv, "headless", window);
}
