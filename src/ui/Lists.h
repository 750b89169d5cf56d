// Entries of every fixed choice list, in display order; only an entry's position is stored,
// so the order matters.
#pragma once

#include <array>
#include <string_view>

namespace valdane::ui {

// Texts keep the game community's own spelling, ´ (U+00B4) included: do not "correct" them.

// Party order; a character's position is also its slot number.
inline constexpr std::array<std::string_view, 7> kCharacterNames = {
    "Chrono",
    "Marle",
    "Lucca",
    "Robo",
    "Frog",
    "Ayla",
    "Magus",
};

// Position = item code - 0x7C.
inline constexpr std::array<std::string_view, 24> kHelmetNames = {
    "Hide Cap", "Bronze Helm", "Iron Helm", "Beret",  // 0
    "Gold Helm", "Rock Helm", "Cera Trooper", "Glow Helm",  // 4
    "Lode Helm", "Aeon Helm", "Prism Helm", "Doom Helm",  // 8
    "Dark Helm", "Gloom Helm", "Safe Helm", "Taban Helm",  // 12
    "Sight Cap", "Memory Map", "Time Hat", "Vigil Hat",  // 16
    "Ozzie Pants", "Haste Helm", "R'Bow Helm", "Mermaid Cap",  // 20
};

// Position = item code - 0x5B.
inline constexpr std::array<std::string_view, 32> kArmorNames = {
    "Hide Tunic", "Karate Gi", "Bronze Mail", "Maiden Suit",  // 0
    "Iron Suit", "Titan Vest", "Gold Suit", "Ruby Vest",  // 4
    "Dark Mail", "Mist Robe", "Meso Mail", "Lumin Robe",  // 8
    "Flash Mail", "Lode Vest", "Aeon Suit", "Zodiac Cape",  // 12
    "Nova Armor", "Prism Dress", "Moon Armor", "Ruby Armor",  // 16
    "Raven Armor", "Gloom Cape", "White Mail", "Black Mail",  // 20
    "Blue Mail", "Red Mail", "White Vest", "Black Vest",  // 24
    "Blue Vest", "Red Vest", "Taban Vest", "Taban Suit",  // 28
};

// Position = item code - 0x95.
inline constexpr std::array<std::string_view, 39> kAccessoryNames = {
    "Bandana", "Ribbon", "Power Glove", "Defender",  // 0
    "Magic Scarf", "Amulet", "Dash Ring", "Hit Ring",  // 4
    "Power Ring", "Magic Ring", "Wall Ring", "Silver Erng",  // 8
    "Gold Erng", "Silver Stud", "Gold Stud", "Sight Scope",  // 12
    "Charm Top", "Rage Band", "Frenzy Band", "Third Eye",  // 16
    "Wallet", "Green Dream", "Berserker", "Power Scarf",  // 20
    "Speed Belt", "Black Rock", "Blue Rock", "Silver Rock",  // 24
    "White Rock", "Gold Rock", "Hero Medal", "Muscle Ring",  // 28
    "Flea Vest", "Magic Seal", "Power Seal", "Relic",  // 32
    "Saraph Song", "Sun Shades", "PrismSpecs",  // 36
};

// Codes 0x01..0x10, then 0x4F, then 0x53..0x55.
inline constexpr std::array<std::string_view, 20> kWeaponNamesChrono = {
    "Wood Sword",
    "Iron Blade",
    "Steel Saber",
    "Lode Sword",  // 0
    "Red Katana",
    "Flint Edge",
    "Dark Saber",
    "Aeon Blade",  // 4
    "Demon Edge",
    "Alloy Blade",
    "Star Sword",
    "Verdic Blade",  // 8
    "Kali Blade",
    "Shiva Edge",
    "Bolt Sword",
    "Slasher",  // 12
    // 16
    "Mop",
    // 17
    "Swallow",
    "Slasher 2",
    "Rainbow",
};

// Codes 0x11..0x1A.
inline constexpr std::array<std::string_view, 10> kWeaponNamesMarle = {
    "Bronze Arrow", "Iron Bow", "Lode Bow", "Robin Bow", "Sage Bow",  // 0
    "Dream Bow", "Comet Arrow", "Sonic Arrow", "Valkerye", "Siren",  // 5
};

// Codes 0x1F..0x29.
inline constexpr std::array<std::string_view, 11> kWeaponNamesLucca = {
    "Air Gun", "Dart gun", "Auto Gun", "Pico Magnum",  // 0
    "Plasma Gun", "Ruby Gun", "Dream Gun", "Megablast",  // 4
    "Shock Wave", "Wondershot", "Graedus",  // 8
};

// Codes 0x2E..0x39.
inline constexpr std::array<std::string_view, 12> kWeaponNamesRobo = {
    "Tin Arm", "Hammer Arm", "Mirage Hand", "Stone Arm",  // 0
    "Doom Finger", "Magma Hand", "Megaton Arm", "Big Hand",  // 4
    "Kaiser Arm", "Giga Arm", "Terra Arm", "Crisis Arm",  // 8
};

// Codes 0x3B..0x43, then 0x50..0x52.
inline constexpr std::array<std::string_view, 12> kWeaponNamesFrog = {
    "Bronze Edge", "Iron Sword", "Masamune 1", "FlashBlade",  // 0
    "Pearl Edge", "Rune Blade", "Brave Sword", "Masamune (Best)",  // 4
    "Demon Hit",  // 8
    "Bent Sword", "Bent Hilt", "Masamune (?)",  // 9
};

// Codes 0x44..0x48; the three "Fist" entries are distinct positions.
inline constexpr std::array<std::string_view, 5> kWeaponNamesAyla = {
    "Fist",
    "Fist",
    "Fist",
    "Iron Fist",
    "Bronze Fist",
};

// Codes 0x4B..0x4E.
inline constexpr std::array<std::string_view, 4> kWeaponNamesMagus = {
    "DarkScythe",
    "Hurricane",
    "StarScythe",
    "DoomSickle",
};

// Pendant stage.
inline constexpr std::array<std::string_view, 6> kStuffNames = {
    "Disabled",  // 0
    "No Pendant",  // 1
    "Normal Pendant",  // 2
    "Able to open Door/Boxes",  // 3
    "Special Pendant 1",  // 4
    "Special Pendant 2",  // 5
};

// Two-way story switches. Lucca's mother lists the negative state first; desert, dolls and moon
// the positive one.
inline constexpr std::array<std::string_view, 2> kLuccaMomNames = {"Can´t Walk", "Can Walk"};
inline constexpr std::array<std::string_view, 2> kDesertNames = {"Can Enter", "Can´t Enter"};
inline constexpr std::array<std::string_view, 2> kDollsNames = {"Have Both", "Don´t Have"};
inline constexpr std::array<std::string_view, 2> kPyramidNames
    = {"Shows Nu Scene", "Shows Trs. Chest"};
inline constexpr std::array<std::string_view, 2> kMoonNames
    = {"Will Give Stone", "Won´t Give Stone"};

// Each portal entry is the digit of its own position.
inline constexpr std::array<std::string_view, 8> kPortalNames = {
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
};

}  // namespace valdane::ui
