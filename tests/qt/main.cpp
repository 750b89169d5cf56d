// Window tests run against the real widgets on Qt's offscreen platform, without a display.
#include <cstdlib>

#include <gtest/gtest.h>

#include <QApplication>

#include "qt/Dialogs.h"

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // No test may wait in a modal loop: messages and questions are recorded and answered.
    valdane::ui::qt::Dialogs::SetRecording(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
