// A shown editor window for each test, with its dialogs recorded instead of run.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "RecordedDialogs.h"
#include "qt/EditorWindow.h"
#include "qt/Layout.h"
#include "support/StateFixture.h"
#include "ui/SavedValues.h"
#include "ui/Strips.h"

namespace valdane::qttest {

using ui::Ctl;
using ui::qt::Dialogs;
using ui::qt::EditorWindow;

inline QString Name(Ctl c, int i = -1)
{
    return QString::fromStdString(ui::ElementName(c, i));
}

// Every control element that a load sets or a save reads, with its value.
inline std::vector<std::pair<std::string, std::string>> NamedValues(const ui::Surface& surface)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (const ui::ElementValue& v : ui::SavedValues(surface))
        values.emplace_back(ui::ElementName(v.ctl, v.element), ui::ToText(v.value));
    return values;
}

// What a file holds now, for byte and word comparisons.
inline fixture::StateImage ReadState(const std::string& path)
{
    fixture::StateImage image(0);
    image.Bytes() = fixture::ReadBytes(path);
    return image;
}

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<EditorWindow>(dialogs);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        // Every way through a load or a save gives the pointer back.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    ui::qt::QtSurface& Ui() { return window->Surface(); }

    std::vector<std::string> MessageTitles() const
    {
        std::vector<std::string> titles;
        for (const RecordedDialogs::Shown& shown : dialogs.shown)
            titles.push_back(shown.message.title);
        return titles;
    }

    // The element's widget, as anything that needs it finds it: made with its page if it is not
    // made yet.
    template <class W> W* Find(Ctl c, int i = -1)
    {
        W* widget = qobject_cast<W*>(Ui().Widget(c, i));
        EXPECT_NE(widget, nullptr) << ui::ElementName(c, i);
        EXPECT_EQ(widget ? widget->objectName() : QString(), Name(c, i));
        return widget;
    }

    // Every page made, for a look at the whole window.
    void MakeEveryPage()
    {
        for (const ui::ControlInfo& info : ui::kControls)
            for (int i : ui::Elements(info.id))
                Ui().Widget(info.id, i);
    }

    // Brings the page holding a control to the front, as a user would before working on it.
    void ShowPageOf(Ctl c, int i)
    {
        Ui().SelectTab(ui::Info(c).page.strip, ui::PageIndex(c, i) + 1);
    }

    // Writes a believable save state, changed by `edit`, and returns its path.
    template <std::invocable<fixture::StateImage&> Edit>
    std::string StateFile(const std::string& name, Edit edit, unsigned seed = 7)
    {
        fixture::StateImage image;
        image.Plausible(seed);
        edit(image);
        const std::string path = dir.File(name);
        image.WriteTo(path);
        return path;
    }
    std::string StateFile(const std::string& name, unsigned seed = 7)
    {
        return StateFile(
            name, [](fixture::StateImage&) {}, seed);
    }

    fixture::TempDir dir;
    RecordedDialogs dialogs;  // before the window, which uses them to its end
    std::unique_ptr<EditorWindow> window;
};

}  // namespace valdane::qttest
