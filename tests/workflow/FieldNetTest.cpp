// The net under every saved field: where each control's value lies in the file, written here by
// hand from the game's layout, not taken from the editor's tables. A load of a state whose fields
// all hold different values must show each in its own control, and a save of a window whose
// controls all hold different values must put each at its own offset, so a swapped or shifted
// field table row fails here.
#include "support/FieldNet.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/Session.h"

using namespace valdane;
using fixture::Session;
using fixture::StateImage;

namespace {

using fixture::NetRow;
using S = fixture::Shows;

using Place = fixture::NetPlace;

ui::Ctl Control(const Place& p)
{
    const auto c = ui::FindControl(p.row->control);
    EXPECT_TRUE(c) << p.row->control;
    return c.value_or(ui::Ctl::Count);
}

// A number of its own for every place, different for the load and the save, and none of them
// equal to a neighbour's: bytes stay within 0..255, words within what three characters can hold.
int Number(std::size_t k, bool forSave, int width)
{
    const int n = static_cast<int>(k);
    if (width == 1)
        return forSave ? 250 - n : 3 + n;
    return forSave ? 999 - 3 * n : 0x0100 * (n % 200 + 1) + n;
}

std::string Where(const Place& p)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s[%d] at 0x%X", std::string(p.row->control).c_str(),
        p.element, p.offset);
    return text;
}

void Put(StateImage& image, std::uint32_t offset, int width, int value)
{
    if (width == 1)
        image.Byte(offset, static_cast<std::uint8_t>(value));
    else
        image.Word(offset, static_cast<std::uint16_t>(value));
}

TEST(FieldNet, EveryFieldLoadsIntoItsOwnControl)
{
    const auto places = fixture::NetPlaces();
    StateImage image;
    for (std::size_t k = 0; k < places.size(); ++k) {
        const Place& p = places[k];
        if (p.row->shows == S::Number)
            Put(image, p.offset, p.row->width, Number(k, false, p.row->width));
        else if (p.row->shows == S::Entry)
            image.Byte(p.offset, static_cast<std::uint8_t>(p.row->load.code + p.shift));
        else if (p.row->shows == S::Switch)
            image.Byte(p.offset, p.element % 2 == 0 ? 0xFF : 0xFE);
    }
    Session s(image);
    ASSERT_EQ(s.Load(), workflow::LoadResult::Loaded);
    EXPECT_TRUE(s.ui.Messages().empty());
    for (std::size_t k = 0; k < places.size(); ++k) {
        const Place& p = places[k];
        SCOPED_TRACE(Where(p));
        if (p.row->shows == S::Always)
            continue;
        const ui::Ctl c = Control(p);
        switch (p.row->shows) {
        case S::Number:
            EXPECT_EQ(s.ui.Text(c, p.element), std::to_string(Number(k, false, p.row->width)));
            break;
        case S::Entry:
            EXPECT_EQ(s.ui.ListIndex(c, p.element), p.row->load.entry + p.shift);
            break;
        case S::Switch:
            EXPECT_EQ(s.ui.Caption(c, p.element), p.element % 2 == 0 ? "Enabled" : "Disabled");
            break;
        case S::Grant:
            EXPECT_EQ(s.ui.CheckValue(c, p.element), 0) << "a grant is never read";
            break;
        case S::Always:
            break;
        }
    }
}

TEST(FieldNet, EveryControlSavesToItsOwnOffset)
{
    const auto places = fixture::NetPlaces();
    Session s(StateImage().Intact());
    ASSERT_EQ(s.Load(), workflow::LoadResult::Loaded);
    for (std::size_t k = 0; k < places.size(); ++k) {
        const Place& p = places[k];
        SCOPED_TRACE(Where(p));
        if (p.row->shows == S::Always)
            continue;
        const ui::Ctl c = Control(p);
        switch (p.row->shows) {
        case S::Number:
            s.ui.SetText(c, p.element, std::to_string(Number(k, true, p.row->width)));
            break;
        case S::Entry:
            s.Set(c, p.element, p.row->save.entry + p.shift);
            break;
        case S::Switch:
            s.ui.SetCaption(c, p.element, p.element % 2 == 0 ? "Disabled" : "Enabled");
            break;
        case S::Grant:
            s.ui.SetCheckValue(c, p.element, 1);
            break;
        case S::Always:
            break;
        }
    }
    ASSERT_EQ(s.Save(), workflow::SaveResult::Saved);
    const auto bytes = s.Bytes();
    for (std::size_t k = 0; k < places.size(); ++k) {
        const Place& p = places[k];
        SCOPED_TRACE(Where(p));
        std::vector<int> expected;
        switch (p.row->shows) {
        case S::Number: {
            const int value = Number(k, true, p.row->width);
            expected = {value & 0xFF};
            if (p.row->width == 2)
                expected.push_back(value >> 8);
            break;
        }
        case S::Entry:
            expected = {p.row->save.code + p.shift};
            break;
        case S::Switch:
            expected = {p.element % 2 == 0 ? 0x00 : 0xFF, 0x00};
            break;
        case S::Grant:
        case S::Always:
            expected.assign(p.row->grant.begin(), p.row->grant.end());
            break;
        }
        ASSERT_EQ(static_cast<int>(expected.size()), p.row->width);
        for (std::size_t b = 0; b < expected.size(); ++b)
            EXPECT_EQ(bytes.at(p.offset + b), expected[b]) << "byte " << b;
    }
}

TEST(FieldNet, EverySavedControlHasItsRow)
{
    std::vector<std::string_view> names;
    for (const NetRow& row : fixture::RecordNet())
        names.push_back(row.control);
    for (const NetRow& row : fixture::WorldNet())
        names.push_back(row.control);
    names.insert(names.end(), fixture::NotInTheNet().begin(), fixture::NotInTheNet().end());
    for (const ui::ControlInfo& info : ui::kControls) {
        if (info.saved)
            EXPECT_NE(std::find(names.begin(), names.end(), info.name), names.end())
                << info.name << " is saved but has no row in the net";
        else
            EXPECT_EQ(std::find(names.begin(), names.end(), info.name), names.end())
                << info.name << " is not saved but has a row in the net";
    }
}

}  // namespace
