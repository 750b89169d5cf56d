// Window tests run against the real widgets on Qt's offscreen platform, without a display.
#include <cstdlib>

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Remembered settings go to a test location, never the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // ctest runs the tests side by side, each case in a process of its own: each has its own
    // settings, or one test's remembered value shows in another's window.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication::setOrganizationName(QStringLiteral("valdane-tests"));
    QApplication::setApplicationName(QStringLiteral("valdane-editor-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
