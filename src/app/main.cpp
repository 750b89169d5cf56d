// The editor: one window, and a save state named on the command line opened at start (how a file
// manager hands a file to the editor).
#include <exception>

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTimer>

#include "qt/Dialogs.h"
#include "qt/EditorWindow.h"
#include "valdane/Version.h"

namespace {

// An exception must not cross Qt's event loop. Open and Save catch their own; anything else that
// throws in an event handler (memory running out) ends in a message instead of an abort, and the
// window stays with the user's values.
class EditorApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        QString reason;
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            reason = QString::fromLocal8Bit(e.what());
        } catch (...) {
            reason = QStringLiteral("unknown");
        }
        QMessageBox::critical(activeWindow(), QStringLiteral("Unexpected error"),
            QStringLiteral("The editor stopped what it was doing because of an unexpected error "
                           "(%1). Nothing was saved by it.")
                .arg(reason));
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    EditorApplication app(argc, argv);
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

    valdane::ui::qt::Dialogs dialogs;
    valdane::ui::qt::EditorWindow window(dialogs);
    window.show();
    if (const QStringList files = parser.positionalArguments(); !files.isEmpty()) {
        // Once the window is up, so that its notices have a window to stand over.
        const QString file = files.front();
        QTimer::singleShot(0, &window, [&window, file] { window.OpenFile(file); });
    }
    return QApplication::exec();
}
