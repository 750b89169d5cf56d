#pragma once

#include <string>

#include <gtest/gtest.h>

#include "headless/HeadlessSurface.h"
#include "support/StateFixture.h"
#include "workflow/Workflow.h"

namespace valdane::fixture {

// One editor window on one generated file: the usual shape of an engine test.
struct Session
{
    TempDir dir;
    std::string path = dir.File("state.zs1");
    ui::HeadlessSurface ui;
    workflow::Process process;

    explicit Session(const StateImage& image) { image.WriteTo(path); }

    workflow::LoadResult Load() { return workflow::LoadStateFile(ui, process, path); }
    workflow::SaveResult Save() { return workflow::SaveStateFile(ui, process, path); }
    std::vector<std::uint8_t> Bytes() const { return ReadBytes(path); }
    void Set(ui::Ctl c, int i, int index) { ASSERT_TRUE(ui.SetListIndex(c, i, index)); }
};

}  // namespace valdane::fixture
