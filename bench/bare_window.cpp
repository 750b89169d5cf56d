// The yardsticks for the editor's start-up: a plain Qt main window of the editor's size, shown
// and left running; with --menu it also has a File menu, which brings in what any window with
// text pays (the font system). scripts/measure-startup.sh compares the editor with both.
// Usage: valdane-bare-window [WIDTHxHEIGHT] [--menu]
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    int width = 580;
    int height = 450;
    bool menu = false;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--menu") == 0) {
            menu = true;
        } else if (std::sscanf(argv[k], "%dx%d", &width, &height) != 2) {
            std::fprintf(stderr, "usage: %s [WIDTHxHEIGHT] [--menu]\n", argv[0]);
            return 2;
        }
    }
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    if (menu)
        window.menuBar()->addMenu(QStringLiteral("&File"));
    window.resize(width, height);
    window.show();
    return QApplication::exec();
}
