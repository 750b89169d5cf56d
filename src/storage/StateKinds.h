/*
 * Describes every save-state kind the editor reads as one constexpr row, and derives the rest from
 * that table at compile time. Info reaches a row by casting the kind to an index, which is sound
 * only because the static_asserts below prove that the rows follow the enum's order and count.
 * KindWithId finds a kind by its printed id, and KindOf finds one by its core, compression and
 * container; both scan the table and return the first match. RowsAreDistinct ensures that first
 * match is the only one. kStateFilters gathers each distinct filter string once, in the table's
 * order, for the open dialog.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace valdane::storage {

// Every kind of save state the editor reads, one row each: the name the tool prints as "format",
// the words the status bar shows, and the open dialog's entry for the file names it goes by. The
// codec finds a kind by its core, compression and container; nothing else names a kind.

enum class Compression : std::uint8_t { None, Gzip, Rzip };

// Whose data the state holds; it decides where work RAM lies.
enum class Core : std::uint8_t {
    Zsnes,  // work RAM at 0xC13 (1.x, 2.0.x)
    Zsnes21,  // 0xC31
    Zsnes22,  // 0xC35
    Snes9x,  // a snapshot, "#!s9xsnp:" up to version 12 (Snes9x 2010's is version 10)
    BsnesMercuryAccuracy,
    BsnesMercuryBalanced,
    BsnesMercuryPerformance,
    Bsnes115,
    Snes9x2005,
    Snes9x2005Plus,
    MesenS,
};

// Declaration order is the table's row order, since Info turns a kind straight into a row index. A
// new kind needs its row at the same position in kStateKinds, or the static_asserts below stop the
// build.
enum class StateKind : std::uint8_t {
    Zsnes,
    Zsnes21,
    Zsnes22,
    Snes9x,
    Snes9xGzip,
    Snes9xRzip,
    RetroArchSnes9x,
    RetroArchSnes9xRzip,
    BsnesMercuryAccuracy,
    BsnesMercuryAccuracyRzip,
    RetroArchBsnesMercuryAccuracy,
    RetroArchBsnesMercuryAccuracyRzip,
    BsnesMercuryBalanced,
    BsnesMercuryBalancedRzip,
    RetroArchBsnesMercuryBalanced,
    RetroArchBsnesMercuryBalancedRzip,
    BsnesMercuryPerformance,
    BsnesMercuryPerformanceRzip,
    RetroArchBsnesMercuryPerformance,
    RetroArchBsnesMercuryPerformanceRzip,
    Bsnes115,
    Bsnes115Rzip,
    RetroArchBsnes115,
    RetroArchBsnes115Rzip,
    Snes9x2005,
    Snes9x2005Rzip,
    RetroArchSnes9x2005,
    RetroArchSnes9x2005Rzip,
    Snes9x2005Plus,
    Snes9x2005PlusRzip,
    RetroArchSnes9x2005Plus,
    RetroArchSnes9x2005PlusRzip,
    MesenS,
    MesenSRzip,
    RetroArchMesenS,
    RetroArchMesenSRzip,
};

struct StateKindInfo
{
    // Must equal the row's own position in kStateKinds, which RowsFollowTheEnum checks.
    StateKind kind;
    std::string_view id;  // what `dump` prints as "format"
    std::string_view words;  // what the status bar shows
    std::string_view filter;  // the open dialog's "Description (patterns)|patterns|"
    // With compression and container, this forms the key KindOf matches on, and no two rows may
    // share that key.
    Core core;
    Compression compression;
    bool container;  // inside RetroArch's "RASTATE" container
};

// The file names each front end gives its states; the first is the one the editor always had.
// Libretro cores' states go by RetroArch's names, as older front ends wrote them too.
inline constexpr std::string_view kZsnesFilter = "Zsnes Save State Files (*.zs*)|*.zs*|";
// Only the uncompressed and gzip Snes9x kinds use this filter; the Snes9x RZIP kind uses
// kRetroArchFilter instead.
inline constexpr std::string_view kSnes9xFilter = "Snes9x Save States (*.0?? *.frz)|*.0??;*.frz|";
// Every kind except the three ZSNES ones and the two Snes9x kinds above uses this filter, yet it
// still appears only once in kStateFilters.
inline constexpr std::string_view kRetroArchFilter = "RetroArch Save States (*.state*)|*.state*|";

// clang-format off
inline constexpr StateKindInfo kStateKinds[] = {
    {StateKind::Zsnes,   "zsnes",     "ZSNES",     kZsnesFilter, Core::Zsnes,   Compression::None, false},
    {StateKind::Zsnes21, "zsnes-2.1", "ZSNES 2.1", kZsnesFilter, Core::Zsnes21, Compression::None, false},
    {StateKind::Zsnes22, "zsnes-2.2", "ZSNES 2.2", kZsnesFilter, Core::Zsnes22, Compression::None, false},

    {StateKind::Snes9x,              "snes9x",                "Snes9x",                        kSnes9xFilter,    Core::Snes9x, Compression::None, false},
    {StateKind::Snes9xGzip,          "snes9x-gzip",           "Snes9x, gzip",                  kSnes9xFilter,    Core::Snes9x, Compression::Gzip, false},
    {StateKind::Snes9xRzip,          "snes9x-rzip",           "Snes9x, RZIP",                  kRetroArchFilter, Core::Snes9x, Compression::Rzip, false},
    {StateKind::RetroArchSnes9x,     "retroarch-snes9x",      "RetroArch (Snes9x core)",       kRetroArchFilter, Core::Snes9x, Compression::None, true },
    {StateKind::RetroArchSnes9xRzip, "retroarch-snes9x-rzip", "RetroArch (Snes9x core), RZIP", kRetroArchFilter, Core::Snes9x, Compression::Rzip, true },

    {StateKind::BsnesMercuryAccuracy,              "bsnes-mercury-accuracy",                "bsnes-mercury Accuracy",                        kRetroArchFilter, Core::BsnesMercuryAccuracy, Compression::None, false},
    {StateKind::BsnesMercuryAccuracyRzip,          "bsnes-mercury-accuracy-rzip",           "bsnes-mercury Accuracy, RZIP",                  kRetroArchFilter, Core::BsnesMercuryAccuracy, Compression::Rzip, false},
    {StateKind::RetroArchBsnesMercuryAccuracy,     "retroarch-bsnes-mercury-accuracy",      "RetroArch (bsnes-mercury Accuracy)",            kRetroArchFilter, Core::BsnesMercuryAccuracy, Compression::None, true },
    {StateKind::RetroArchBsnesMercuryAccuracyRzip, "retroarch-bsnes-mercury-accuracy-rzip", "RetroArch (bsnes-mercury Accuracy), RZIP",      kRetroArchFilter, Core::BsnesMercuryAccuracy, Compression::Rzip, true },

    {StateKind::BsnesMercuryBalanced,              "bsnes-mercury-balanced",                "bsnes-mercury Balanced",                        kRetroArchFilter, Core::BsnesMercuryBalanced, Compression::None, false},
    {StateKind::BsnesMercuryBalancedRzip,          "bsnes-mercury-balanced-rzip",           "bsnes-mercury Balanced, RZIP",                  kRetroArchFilter, Core::BsnesMercuryBalanced, Compression::Rzip, false},
    {StateKind::RetroArchBsnesMercuryBalanced,     "retroarch-bsnes-mercury-balanced",      "RetroArch (bsnes-mercury Balanced)",            kRetroArchFilter, Core::BsnesMercuryBalanced, Compression::None, true },
    {StateKind::RetroArchBsnesMercuryBalancedRzip, "retroarch-bsnes-mercury-balanced-rzip", "RetroArch (bsnes-mercury Balanced), RZIP",      kRetroArchFilter, Core::BsnesMercuryBalanced, Compression::Rzip, true },

    {StateKind::BsnesMercuryPerformance,              "bsnes-mercury-performance",                "bsnes-mercury Performance",                   kRetroArchFilter, Core::BsnesMercuryPerformance, Compression::None, false},
    {StateKind::BsnesMercuryPerformanceRzip,          "bsnes-mercury-performance-rzip",           "bsnes-mercury Performance, RZIP",             kRetroArchFilter, Core::BsnesMercuryPerformance, Compression::Rzip, false},
    {StateKind::RetroArchBsnesMercuryPerformance,     "retroarch-bsnes-mercury-performance",      "RetroArch (bsnes-mercury Performance)",       kRetroArchFilter, Core::BsnesMercuryPerformance, Compression::None, true },
    {StateKind::RetroArchBsnesMercuryPerformanceRzip, "retroarch-bsnes-mercury-performance-rzip", "RetroArch (bsnes-mercury Performance), RZIP", kRetroArchFilter, Core::BsnesMercuryPerformance, Compression::Rzip, true },

    {StateKind::Bsnes115,              "bsnes-115",                "bsnes 115",                   kRetroArchFilter, Core::Bsnes115, Compression::None, false},
    {StateKind::Bsnes115Rzip,          "bsnes-115-rzip",           "bsnes 115, RZIP",             kRetroArchFilter, Core::Bsnes115, Compression::Rzip, false},
    {StateKind::RetroArchBsnes115,     "retroarch-bsnes-115",      "RetroArch (bsnes 115)",       kRetroArchFilter, Core::Bsnes115, Compression::None, true },
    {StateKind::RetroArchBsnes115Rzip, "retroarch-bsnes-115-rzip", "RetroArch (bsnes 115), RZIP", kRetroArchFilter, Core::Bsnes115, Compression::Rzip, true },

    {StateKind::Snes9x2005,              "snes9x-2005",                "Snes9x 2005",                   kRetroArchFilter, Core::Snes9x2005, Compression::None, false},
    {StateKind::Snes9x2005Rzip,          "snes9x-2005-rzip",           "Snes9x 2005, RZIP",             kRetroArchFilter, Core::Snes9x2005, Compression::Rzip, false},
    {StateKind::RetroArchSnes9x2005,     "retroarch-snes9x-2005",      "RetroArch (Snes9x 2005)",       kRetroArchFilter, Core::Snes9x2005, Compression::None, true },
    {StateKind::RetroArchSnes9x2005Rzip, "retroarch-snes9x-2005-rzip", "RetroArch (Snes9x 2005), RZIP", kRetroArchFilter, Core::Snes9x2005, Compression::Rzip, true },

    {StateKind::Snes9x2005Plus,              "snes9x-2005-plus",                "Snes9x 2005 Plus",                   kRetroArchFilter, Core::Snes9x2005Plus, Compression::None, false},
    {StateKind::Snes9x2005PlusRzip,          "snes9x-2005-plus-rzip",           "Snes9x 2005 Plus, RZIP",             kRetroArchFilter, Core::Snes9x2005Plus, Compression::Rzip, false},
    {StateKind::RetroArchSnes9x2005Plus,     "retroarch-snes9x-2005-plus",      "RetroArch (Snes9x 2005 Plus)",       kRetroArchFilter, Core::Snes9x2005Plus, Compression::None, true },
    {StateKind::RetroArchSnes9x2005PlusRzip, "retroarch-snes9x-2005-plus-rzip", "RetroArch (Snes9x 2005 Plus), RZIP", kRetroArchFilter, Core::Snes9x2005Plus, Compression::Rzip, true },

    {StateKind::MesenS,              "mesen-s",                "Mesen-S",                   kRetroArchFilter, Core::MesenS, Compression::None, false},
    {StateKind::MesenSRzip,          "mesen-s-rzip",           "Mesen-S, RZIP",             kRetroArchFilter, Core::MesenS, Compression::Rzip, false},
    {StateKind::RetroArchMesenS,     "retroarch-mesen-s",      "RetroArch (Mesen-S)",       kRetroArchFilter, Core::MesenS, Compression::None, true },
    {StateKind::RetroArchMesenSRzip, "retroarch-mesen-s-rzip", "RetroArch (Mesen-S), RZIP", kRetroArchFilter, Core::MesenS, Compression::Rzip, true },
};
// clang-format on

constexpr const StateKindInfo& Info(StateKind kind)
{
    // No bounds check. Every enumerator has a row, as the size and order assertions prove, but an
    // integer cast to StateKind from outside the enum's range would read past the table.
    return kStateKinds[static_cast<std::size_t>(kind)];
}

// The id must match exactly and with the same case. An id no row carries gives nullopt rather than
// falling back to some default kind.
constexpr std::optional<StateKind> KindWithId(std::string_view id)
{
    for (const StateKindInfo& k : kStateKinds)
        if (k.id == id)
            return k.kind;
    return std::nullopt;
}

// Gives nullopt for combinations no row has. For example, (Core::Zsnes, Compression::Gzip, false)
// finds nothing, because the ZSNES rows are all uncompressed and outside a container. Likewise, no
// libretro-core kind has a gzip row.
constexpr std::optional<StateKind> KindOf(Core core, Compression compression, bool container)
{
    for (const StateKindInfo& k : kStateKinds)
        if (k.core == core && k.compression == compression && k.container == container)
            return k.kind;
    return std::nullopt;
}

namespace kinds_detail {

// Row i must describe StateKind i. This is what lets Info index the table instead of searching it.
constexpr bool RowsFollowTheEnum()
{
    for (std::size_t i = 0; i < std::size(kStateKinds); ++i)
        if (kStateKinds[i].kind != static_cast<StateKind>(i))
            return false;
    return true;
}

// No two rows share an id, nor a core, compression and container: each is one kind.
constexpr bool RowsAreDistinct()
{
    // Each pair of rows is compared once, because j stays below i. The cost grows with the square
    // of the row count, but it is paid only at compile time.
    for (std::size_t i = 0; i < std::size(kStateKinds); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const StateKindInfo& a = kStateKinds[i];
            const StateKindInfo& b = kStateKinds[j];
            if (a.id == b.id
                || (a.core == b.core && a.compression == b.compression
                    && a.container == b.container))
                return false;
        }
    return true;
}

// True only at the first row that carries this filter, so Filters counts and collects each filter
// string exactly once.
constexpr bool IsFirstFilter(std::size_t row)
{
    for (std::size_t j = 0; j < row; ++j)
        if (kStateKinds[j].filter == kStateKinds[row].filter)
            return false;
    return true;
}

// The distinct-filter count must be a constant expression because it sizes the array that Filters
// returns. With the current table it is 3: ZSNES's, Snes9x's and RetroArch's.
constexpr std::size_t FilterCount()
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::size(kStateKinds); ++i)
        n += IsFirstFilter(i) ? 1 : 0;
    return n;
}

// Filters are taken in table order from their first rows. ZSNES's comes from row 0, Snes9x's from
// the Snes9x row, and RetroArch's from the Snes9xRzip row, the first row to use it.
constexpr auto Filters()
{
    // The array is value-initialised so it is valid in a constant expression before the loop fills
    // it. n cannot pass FilterCount(), since both functions count with the same IsFirstFilter
    // test.
    std::array<std::string_view, FilterCount()> filters{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::size(kStateKinds); ++i)
        if (IsFirstFilter(i))
            filters[n++] = kStateKinds[i].filter;
    return filters;
}

}  // namespace kinds_detail

// Exactly one row per enumerator. This check relies on RetroArchMesenSRzip staying the enum's last
// enumerator; a kind added after it must also take its place here.
static_assert(
    std::size(kStateKinds) == static_cast<std::size_t>(StateKind::RetroArchMesenSRzip) + 1);
static_assert(kinds_detail::RowsFollowTheEnum());
// Makes the linear scans in KindWithId and KindOf unambiguous: each id and each key maps to one
// kind.
static_assert(kinds_detail::RowsAreDistinct());

// The open dialog's entries, each once, in the table's order: ZSNES's first.
inline constexpr auto kStateFilters = kinds_detail::Filters();
// Keeps ZSNES's filter as the dialog's first entry. This holds only while a ZSNES row stays first
// in the table.
static_assert(kStateFilters.front() == kZsnesFilter);

}  // namespace valdane::storage
