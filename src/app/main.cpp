// The editor: one window, and a save state named on the command line opened at start (how a file
// manager hands a file to the editor).
#include <exception>

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTextStream>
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

// Qt's own options, which QApplication takes out of the command line itself: known here so that
// they are not refused before it sees them.
constexpr const char* kQtOptionsWithValue[] = {"platform", "platformpluginpath", "platformtheme",
    "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display", "geometry",
    "style", "stylesheet", "qmljsdebugger"};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

enum class Start { Window, Done, UsageError };

// The command line, read before any window system is touched: --help and --version work without
// a display, and a wrong command line opens no window. `file` is the state to open, if any.
Start ReadCommandLine(int argc, char** argv, QString& file)
{
    QStringList arguments;
    for (int k = 0; k < argc; ++k)
        arguments << QString::fromLocal8Bit(argv[k]);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Edits emulator save states of a 16-bit console role-playing game."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
        QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
        QStringLiteral("Displays version information."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : kQtOptionsWithValue) {
        QCommandLineOption option(QLatin1String(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption option{QString::fromLatin1(name)};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("file"),
        QStringLiteral("Save state to open at start."), QStringLiteral("[file]"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString usage
        = QStringLiteral("Usage: valdane-editor [file]; valdane-editor --help tells more.");
    if (!parser.parse(arguments)) {
        err << "valdane-editor: " << parser.errorText() << "\n" << usage << "\n";
        return Start::UsageError;
    }
    if (parser.isSet(help)) {
        out << parser.helpText().replace(
            QStringLiteral("<executable_name>"), QStringLiteral("valdane-editor"));
        return Start::Done;
    }
    if (parser.isSet(version)) {
        out << "valdane-editor " VALDANE_VERSION "\n";
        return Start::Done;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        err << "valdane-editor: one save state at a time, not " << files.size() << "\n"
            << usage << "\n";
        return Start::UsageError;
    }
    file = files.value(0);
    return Start::Window;
}

}  // namespace

int main(int argc, char** argv)
{
    QString file;
    switch (ReadCommandLine(argc, argv, file)) {
    case Start::Done:
        return 0;
    case Start::UsageError:
        return 2;
    case Start::Window:
        break;
    }

    // The Money page's caption repaints a sliver at the same spot 20 times a second. Through the
    // X server's shared memory each repaint first waits for the server to finish reading the last
    // one (a round trip that also wakes Qt's X reader thread); sent through the socket, a step is
    // one write: about a fifth less CPU while the caption runs, nothing measurable at start. Qt
    // reads the setting once, when it connects; unless the user set it, it is taken out again so
    // that nothing started from this process inherits it.
    const bool userChose = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (!userChose)
        qputenv("QT_XCB_NO_MITSHM", "1");
    EditorApplication app(argc, argv);
    if (!userChose)
        qunsetenv("QT_XCB_NO_MITSHM");
    QApplication::setOrganizationName(QStringLiteral("valdane"));
    QApplication::setApplicationName(QStringLiteral("valdane-editor"));
    QApplication::setApplicationVersion(QStringLiteral(VALDANE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(VALDANE_APP_ID));

    valdane::ui::qt::Dialogs dialogs;
    valdane::ui::qt::EditorWindow window(dialogs);
    window.show();
    if (!file.isEmpty()) {
        // Once the window is up, so that its notices have a window to stand over.
        QTimer::singleShot(0, &window, [&window, file] { window.OpenFile(file); });
    }
    return QApplication::exec();
}
