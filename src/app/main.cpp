// The editor: one window, and a save state named on the command line opened at start (how a file
// manager hands a file to the editor).
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include "ui/qt/EditorWindow.h"
#include "valdane/Version.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("valdane-editor"));
    QApplication::setApplicationVersion(QStringLiteral(VALDANE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(VALDANE_APP_ID));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Edits emulator save states of a 16-bit console role-playing game."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
        QStringLiteral("Save state to open at start."), QStringLiteral("[file]"));
    parser.process(app);

    valdane::ui::qt::EditorWindow window;
    window.show();
    if (const QStringList files = parser.positionalArguments(); !files.isEmpty()) {
        // Once the window is up, so that its notices have a window to stand over.
        const QString file = files.front();
        QTimer::singleShot(0, &window, [&window, file] { window.OpenFile(file); });
    }
    return QApplication::exec();
}
