/*
 * Keeps the hand-written field tables as static arrays handed out as spans, and NetPlaces expands
 * them into one entry per place in the file. Each record row appears once for every slot, at
 * RecordBase(slot) plus the row's offset, and each world row appears once at its own offset. Entry
 * rows in a record hold one pair of picks for all slots; a place's shift says how far its slot
 * moves them.
 */
#include "support/FieldNet.h"

#include "support/StateFixture.h"

namespace valdane::fixture {

namespace {

using S = Shows;

// clang-format off
const NetRow kRecordNet[] = {
    {"cboNameFace", 0x00, 1, S::Entry,  {0, 0},    {0, 0}},
    {"txtHPL",      0x03, 2, S::Number},
    {"txtHPR",      0x05, 2, S::Number},
    {"txtMPL",      0x07, 2, S::Number},
    {"txtMPR",      0x09, 2, S::Number},
    {"txtPower",    0x0B, 1, S::Number},
    {"txtStamina",  0x0C, 1, S::Number},
    {"txtSpeed",    0x0D, 1, S::Number},
    {"txtMagic",    0x0E, 1, S::Number},
    {"txtHit",      0x0F, 1, S::Number},
    {"txtEvade",    0x10, 1, S::Number},
    {"txtMDef",     0x11, 1, S::Number},
    {"txtLevel",    0x12, 1, S::Number},
    {"chkExp",      0x13, 4, S::Grant,  {},        {},           {0x7F, 0x96, 0x98, 0x00}},
    {"cmdAR",       0x22, 2, S::Switch},
    {"cboHelmet",   0x27, 1, S::Entry,  {1, 0x7D}, {10, 0x86}},
    {"cboArmor",    0x28, 1, S::Entry,  {2, 0x5D}, {20, 0x6F}},
    {"cboAcc",      0x2A, 1, S::Entry,  {3, 0x98}, {30, 0xB3}},
    {"txtTPN",      0x2D, 2, S::Number},
};

// Offsets here are absolute and the rows are not in offset order; NetPlaces keeps table order. The
// unnamed Always row has no control, so every save writes its two zero bytes at 0xCCE.
const NetRow kWorldNet[] = {
    {"cboWeaponChrono", 0x323C,  1, S::Entry,  {17, 0x53}, {16, 0x4F}},
    {"cboWeaponMarle",  0x328C,  1, S::Entry,  {9, 0x1A},  {2, 0x13}},
    {"cboWeaponLucca",  0x32DC,  1, S::Entry,  {10, 0x29}, {4, 0x23}},
    {"cboWeaponRobo",   0x332C,  1, S::Entry,  {5, 0x33},  {11, 0x39}},
    {"cboWeaponFrog",   0x337C,  1, S::Entry,  {9, 0x50},  {8, 0x43}},
    {"cboWeaponAyla",   0x33CC,  1, S::Entry,  {4, 0x48},  {1, 0x45}},
    {"cboWeaponMagus",  0x341C,  1, S::Entry,  {2, 0x4D},  {3, 0x4E}},
    {"txtCHP1",         0x6A43,  2, S::Number},
    {"txtCHP2",         0x6AC3,  2, S::Number},
    {"txtCHP3",         0x6B43,  2, S::Number},
    {"txtEHP1",         0x6BC3,  2, S::Number},
    {"txtEHP2",         0x6C43,  2, S::Number},
    {"txtEHP3",         0x6CC3,  2, S::Number},
    {"txtEHP4",         0x6D43,  2, S::Number},
    {"txtEHP5",         0x6DC3,  2, S::Number},
    {"txtEHP6",         0x6E43,  2, S::Number},
    {"txtEHP7",         0x6EC3,  2, S::Number},
    {"chkMoney",        0x3866,  4, S::Grant,  {},         {},        {0x7F, 0x96, 0x98, 0x00}},
    {"cboStuff",        0x10C13, 1, S::Entry,  {3, 165},   {5, 213}},
    {"txtSilver",       0x10C65, 1, S::Number},
    {"txtCats",         0x10C66, 1, S::Number},
    {"chkPoyozos",      0x10C70, 1, S::Grant,  {},         {},        {0xFF}},
    {"chkClones",       0x10C71, 2, S::Grant,  {},         {},        {0xFF, 0x00}},
    {"cboLuccaMom",     0x10C8F, 1, S::Entry,  {1, 214},   {0, 86}},
    {"lstPortal",       0x10CB9, 1, S::Entry,  {6, 6},     {2, 2}},
    {"cboDesert",       0x10D0A, 1, S::Entry,  {1, 0},     {0, 2}},
    {"cboDolls",        0x10D4F, 1, S::Entry,  {0, 199},   {1, 0}},
    {"cboPyr1",         0x10DAF, 1, S::Entry,  {1, 47},    {0, 43}},
    {"cboMoon",         0x10DE5, 1, S::Entry,  {1, 0},     {0, 4}},
    {"txtBoost",        0xCAD,   1, S::Number},
    {"txtTimeBoost",    0xCCD,   1, S::Number},
    {"",                0xCCE,   2, S::Always, {},         {},        {0x00, 0x00}},
    {"txtScore1",       0x10D43, 2, S::Number},
    {"txtScore2",       0x10D45, 2, S::Number},
    {"txtScore3",       0x10D47, 2, S::Number},
};
// clang-format on

constexpr std::string_view kNotInTheNet[]
    = {"chkTechs", "chk3DTechs", "chkItemArmor", "chkItemWeapon", "chkItemHelmet", "chkItemAcc",
        "chkItemGood", "cmdOnOff", "cmdEpoch", "lblEditor", "txtMoney"};

}  // namespace

// The tables have static storage, so the spans returned here stay valid for the whole run.
std::span<const NetRow> RecordNet()
{
    return kRecordNet;
}

std::span<const NetRow> WorldNet()
{
    return kWorldNet;
}

std::span<const std::string_view> NotInTheNet()
{
    return kNotInTheNet;
}

// Yields 19 record rows times kNetSlots places, then 35 world places. Slot 2's txtHPL, for
// instance, lies at RecordBase(2) + 0x03 with element and shift 2.
std::vector<NetPlace> NetPlaces()
{
    std::vector<NetPlace> places;
    // Each place points into the static table, so copies of the vector keep valid row pointers.
    for (const NetRow& row : kRecordNet)
        for (int slot = 0; slot < kNetSlots; ++slot)
            places.push_back({&row, slot, RecordBase(slot) + row.offset, slot});
    // World rows take no slot: element -1, shift 0, and the offset used as is.
    for (const NetRow& row : kWorldNet)
        places.push_back({&row, -1, row.offset, 0});
    return places;
}

}  // namespace valdane::fixture
