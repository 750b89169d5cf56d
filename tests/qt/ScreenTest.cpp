// The window on the screen it is given: ctest runs these on a small screen scaled to 2x and on a
// large one as well as on the default one.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>

#include "WindowFixture.h"
#include "qt/WindowBody.h"

namespace valdane::qttest {
namespace {

QRect OnScreen(const QWidget* widget)
{
    return {widget->mapToGlobal(QPoint()), widget->size()};
}

TEST_F(WindowTest, TheWindowFitsItsScreenAndScrollsThePagesThatDoNotFit)
{
    const QRect free = window->screen()->availableGeometry();
    SCOPED_TRACE(QStringLiteral("screen %1x%2 at %3x")
                     .arg(free.width())
                     .arg(free.height())
                     .arg(window->devicePixelRatio())
                     .toStdString());
    EXPECT_TRUE(free.contains(window->frameGeometry()));
    EXPECT_TRUE(free.contains(OnScreen(window->menuBar())));
    EXPECT_TRUE(free.contains(OnScreen(window->statusBar())));

    QScrollArea* scroller = window->Body().Scroller();
    QWidget* client = scroller->widget();
    const QSize area = window->PixelRect(ui::qt::kClientArea).size();
    EXPECT_EQ(client->size(), area);
    const bool whole = window->sizeHint().width() <= free.width()
        && window->sizeHint().height() <= free.height();
    if (whole) {
        // The normal size, the arrangement where its twips put it.
        EXPECT_EQ(scroller->viewport()->size(), area);
        EXPECT_EQ(client->pos(), QPoint(0, 0));
        EXPECT_EQ(
            scroller->horizontalScrollBar()->maximum() + scroller->verticalScrollBar()->maximum(),
            0);
    } else {
        EXPECT_GT(
            scroller->horizontalScrollBar()->maximum() + scroller->verticalScrollBar()->maximum(),
            0);
        // A field out of view comes into view with the focus.
        QWidget* corner = Ui().Widget(Ctl::cmdAR, 0);
        corner->setFocus();
        QCoreApplication::processEvents();
        const QRect inViewport(corner->mapTo(scroller->viewport(), QPoint()), corner->size());
        EXPECT_TRUE(scroller->viewport()->rect().contains(inViewport));
    }

    // Larger than normal: the arrangement keeps its size, centred.
    window->showMaximized();
    QTest::qWait(50);
    EXPECT_EQ(client->size(), area);
    if (scroller->viewport()->width() > area.width()) {
        EXPECT_NEAR(client->x(), (scroller->viewport()->width() - area.width()) / 2, 1);
    }
    EXPECT_TRUE(free.contains(OnScreen(window->statusBar())));
}

}  // namespace
}  // namespace valdane::qttest
