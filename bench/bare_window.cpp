// The yardstick for the editor's start-up: an empty Qt main window with a menu bar, of the
// editor's size, shown and left running. scripts/measure-startup.sh compares the two.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new QWidget(&window));
    window.resize(580, 430);
    window.show();
    return QApplication::exec();
}
