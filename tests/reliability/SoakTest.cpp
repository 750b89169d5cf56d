#include "Soak.h"

#include <iostream>

#include <gtest/gtest.h>

#include "headless/HeadlessSurface.h"
#include "support/StateFixture.h"

using namespace valdane;

// The short form of scripts/soak.sh: no descriptor may outlive its cycle, and memory stays flat.
TEST(Soak, FiveHundredHeadlessCyclesLeaveNothingBehind)
{
    fixture::TempDir dir;
    soak::Options options;
    options.cycles = 500;
    options.path = dir.File("soak.zs1");
    fixture::StateImage().Plausible(3).WriteTo(options.path);
    ui::HeadlessSurface ui;
    workflow::Process process;
    soak::Window window{ui, process, {}, [&ui] {
                            ui.ClearMessages();
                            return ui.BusyChanges().back() ? "the busy pointer was left on" : "";
                        }};
    const soak::Figures f = soak::Run(window, options);
    std::cout << soak::Describe(f);
    EXPECT_EQ(f.failure, "");
    EXPECT_EQ(f.cycles, 500);
    EXPECT_EQ(f.firstFdLeak, -1) << "descriptors: baseline " << f.fdBaseline << ", highest "
                                 << f.fdMax;
#ifndef VALDANE_ASAN  // the sanitizer's quarantine holds freed memory, so RSS grows by design there
    EXPECT_LT(f.RssGrowthKb(), 2048);
#endif
}
