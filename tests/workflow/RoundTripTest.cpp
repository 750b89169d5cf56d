#include <random>

#include <gtest/gtest.h>

#include "support/Session.h"

using namespace valdane;
using fixture::Session;
using fixture::StateImage;

namespace {

// A file of random bytes with mostly intact records and, half the time, an Epoch that loads as ON.
StateImage RandomState(std::mt19937& rng)
{
    std::uniform_int_distribution<int> byte(0, 255);
    const auto size = std::uniform_int_distribution<std::size_t>(0x10DE6, 0x14000)(rng);
    StateImage image(size);
    for (auto& b : image.Bytes())
        b = static_cast<std::uint8_t>(byte(rng));
    for (std::uint32_t slot = 0; slot < 7; ++slot)
        if (byte(rng) < 220)
            image.Byte(
                fixture::RecordBase(static_cast<int>(slot)), static_cast<std::uint8_t>(slot));
    if (byte(rng) < 128) {
        image.Byte(0xEA7, 0xA0).Word(0xEA3, image.WordAt(0x1A17)).Word(0xEA5, image.WordAt(0x1A1B));
        image.Word(0xEB2, image.WordAt(0xD13));
    }
    if (byte(rng) < 64)
        image.Byte(0x10D4F, 199);
    return image;
}

// What a save with no edit and nothing ticked must leave: the same bytes, but for the values the
// editor always writes in its own form.
StateImage ExpectedAfterSave(const StateImage& before)
{
    StateImage after = before;
    for (std::uint32_t slot = 0; slot < 7; ++slot) {
        const std::uint32_t base = fixture::RecordBase(static_cast<int>(slot));
        const bool intact = before.At(base) == slot;
        if (intact)  // auto revive is written as a 16-bit value: 0xFF or 0x00, then 0x00
            after.Byte(base + 0x22, before.At(base + 0x22) == 0xFF ? 0xFF : 0x00)
                .Byte(base + 0x23, 0x00);
        if (slot == 6 && !intact)
            return after;  // a changed seventh record ends the save
    }
    if (before.At(0x10D4F) != 199)
        after.Byte(0x10D4F, 0);  // the dolls list has no "other" entry
    after.Word(0xCCE, 0);
    const bool epoch = before.At(0xEA7) == 0xA0 && before.WordAt(0xEA3) == before.WordAt(0x1A17)
        && before.WordAt(0xEA5) == before.WordAt(0x1A1B)
        && before.WordAt(0xEB2) == before.WordAt(0xD13);
    if (epoch)
        after.Word(0x110F, before.WordAt(0xD13));
    return after;
}

}  // namespace

TEST(RoundTrip, ASaveWithoutEditsChangesOnlyTheBytesTheEditorOwns)
{
    std::mt19937 rng(20261212);
    for (int n = 0; n < 150; ++n) {
        SCOPED_TRACE("file " + std::to_string(n));
        const StateImage before = RandomState(rng);
        Session s(before);
        ASSERT_EQ(s.Load(), workflow::LoadResult::Loaded);
        const auto result = s.Save();
        ASSERT_TRUE(
            result == workflow::SaveResult::Saved || result == workflow::SaveResult::SavedEarly);
        const StateImage expected = ExpectedAfterSave(before);
        const auto after = s.Bytes();
        ASSERT_EQ(after.size(), before.Bytes().size());
        for (std::size_t o = 0; o < after.size(); ++o)
            ASSERT_EQ(after[o], expected.At(static_cast<std::uint32_t>(o)))
                << "offset 0x" << std::hex << o;
        // A second save finds nothing left to change.
        if (result == workflow::SaveResult::Saved) {
            ASSERT_EQ(s.Save(), workflow::SaveResult::Saved);
            ASSERT_EQ(s.Bytes(), after);
        }
    }
}
