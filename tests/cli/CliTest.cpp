/*
 * Drives the valdane-state command line through cli::RunCli with string streams for its output,
 * checking the exit status, the JSON lines on stdout and the exact stderr wording. The status
 * tells three outcomes apart in these cases: 0 when the command did its work, 1 when a load or
 * save failed or was refused, and 2 when the command line itself was wrong. Each case writes a
 * fixture state into a temporary directory, runs one or more commands and compares the file's
 * bytes afterwards, mostly to show that a refusal leaves them as they were. A HookedFileSystem
 * stands in where a case needs an open to rewrite the file or a read to throw.
 */
#include "cli/Cli.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include <gtest/gtest.h>

#include "storage/StateFile.h"
#include "support/FieldNet.h"
#include "support/StateFixture.h"
#include "support/TestFileSystems.h"

using namespace valdane;
using fixture::ReadBytes;
using fixture::StateImage;
using fixture::TempDir;
using nlohmann::json;

namespace {

// One run's exit status and everything it wrote to stdout and stderr.
struct CliRun
{
    int status;
    std::string out, err;
    // Treats stdout as one JSON document per line; json::parse throws on a line that is not JSON,
    // so a stray text line fails the calling test.
    std::vector<json> Lines() const
    {
        std::vector<json> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(json::parse(line));
        return lines;
    }
};

// Runs the tool in-process on the given arguments, with the real file system unless a case hands
// in a hooked one.
CliRun Cli(std::vector<std::string> args, storage::FileSystem& files = storage::RealFileSystem())
{
    std::ostringstream out, err;
    const int status = cli::RunCli(args, out, err, files);
    return {status, out.str(), err.str()};
}

}  // namespace

// A dump writes one line for every named file, the failed one included, and a single missing file
// is enough to make the status 1.
TEST(CliDump, PrintsOneLinePerFileWithEveryControlAndTheNotices)
{
    TempDir dir;
    const std::string good = dir.File("good.zs1"), changed = dir.File("changed.zs1");
    StateImage().Plausible(4).Byte(0x10C13, 174).WriteTo(good);
    // Patching this one byte gives a load that raises exactly one Notice, and that Notice names
    // Marle.
    StateImage().Plausible(4).Byte(0x3263, 4).WriteTo(changed);
    const CliRun run = Cli({"dump", good, changed, dir.File("missing.zs1")});
    EXPECT_EQ(run.status, 1) << "one file could not be loaded";
    const auto lines = run.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["file"], good);
    EXPECT_EQ(lines[0]["ok"], true);
    EXPECT_TRUE(lines[0]["notices"].empty());
    const json& c = lines[0]["controls"];
    // Per-character controls dump as arrays of seven, one entry per slot; single controls dump as
    // one value.
    EXPECT_EQ(c["cboNameFace"], json({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(c["txtPower"].size(), 7u);
    EXPECT_EQ(c["cboStuff"], 4);
    EXPECT_EQ(c["lblEditor[140]"],
        "You have the Pendantd and CAN access the wings of time from the end of time.");
    EXPECT_EQ(c["cmdEpoch"], "ON");
    EXPECT_EQ(c["cmdAR"].size(), 7u);
    EXPECT_EQ(c["txtMoney"], "");
    EXPECT_EQ(c["chkMoney"], 0);
    // txtEpoch is not among the dumped controls.
    EXPECT_FALSE(c.contains("txtEpoch"));
    // Every saved field's control, by the names the net lists by hand.
    for (const auto& rows : {fixture::RecordNet(), fixture::WorldNet()})
        for (const fixture::NetRow& row : rows)
            if (!row.control.empty())
                EXPECT_TRUE(c.contains(row.control)) << row.control;
    EXPECT_EQ(lines[1]["notices"].size(), 1u);
    EXPECT_EQ(lines[1]["notices"][0]["title"], "Notice");
    // The Notice text is matched as bytes, including the non-ASCII apostrophe.
    EXPECT_NE(std::string(lines[1]["notices"][0]["text"]).find("Marles´s"), std::string::npos);
    EXPECT_EQ(lines[2]["ok"], false);
    // A failed file reports ok false and carries an error text in place of controls.
    EXPECT_NE(std::string(lines[2]["error"]).find("No such file"), std::string::npos);
}

// With --as-typed each assignment goes through the window's input rules and typing limits before
// the save, so 300 becomes 255 and "12345" is cut to the box's three characters.
TEST(CliApply, AppliesAssignmentsAsAUserWouldAndSaves)
{
    TempDir dir;
    const std::string path = dir.File("s.zs1");
    StateImage().Plausible(4).WriteTo(path);
    const CliRun run = Cli({"apply", "--as-typed", path, "txtPower[2]=300", "chkExp[2]=1",
        "cboStuff=3", "cmdAR[1]=Enabled", "cmdEpoch=ON", "txtCHP1=12345", "chkMoney=1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json line = run.Lines().at(0);
    EXPECT_EQ(line["controls"]["txtPower"][2], "255") << "the input rule ran";
    EXPECT_EQ(line["controls"]["cmdAR"][1], "Enabled");
    EXPECT_EQ(line["controls"]["txtCHP1"], "123") << "typed, as far as the box takes it";
    // Ticking chkMoney is enough to make the box read 99999999.
    EXPECT_EQ(line["controls"]["txtMoney"], "99999999");
    const auto bytes = ReadBytes(path);
    EXPECT_EQ(bytes[0x32BE], 255);
    EXPECT_EQ(bytes[0x32C6], 0x7F);
    // cboStuff entry 3 stores 165 at the byte where entry 4 stores 174.
    EXPECT_EQ(bytes[0x10C13], 165);
    EXPECT_EQ(bytes[0x3263 + 0x22], 0xFF);
    EXPECT_EQ(bytes[0x6A43], 123);
    EXPECT_EQ(bytes[0x3866], 0x7F);
}

// Each bad assignment comes after a valid txtLevel[0]=5, so a pass also shows that nothing is
// applied until every assignment has been checked.
TEST(CliApply, RejectsBadAssignmentsBeforeTouchingTheFile)
{
    TempDir dir;
    const std::string path = dir.File("s.zs1");
    StateImage().Plausible(4).WriteTo(path);
    const auto before = ReadBytes(path);
    // Covers an unknown control, an index missing, out of range or not a number, an index on a
    // single control, a list entry out of range or not a number, a tick other than 0 or 1, a
    // switch word in the wrong case, a money text, a label, a control the dump leaves out, and a
    // missing '='.
    for (const char* assignment : {"txtNope=1", "txtPower=1", "txtPower[7]=1", "cboStuff[0]=1",
             "cboStuff=6", "cboStuff=x", "chkExp[0]=2", "cmdEpoch=on", "txtMoney=5",
             "lblEditor[140]=x", "txtEpoch=x", "noequals", "txtPower[x]=1", "picOptions[0]=1"}) {
        SCOPED_TRACE(assignment);
        const CliRun run = Cli({"apply", path, "txtLevel[0]=5", assignment});
        EXPECT_EQ(run.status, 2);
        // The complaint, then where to read more, rather than the whole usage.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
        EXPECT_NE(run.err.find("\nRun \"valdane-state --help\""), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    EXPECT_EQ(ReadBytes(path), before);
}

// The assignments parse, but the save refuses the non-numeric HP text, so the status is 1 rather
// than 2 and the valid txtPower edit is not written either.
TEST(CliApply, ARefusedSaveExitsOneAndLeavesTheFile)
{
    TempDir dir;
    const std::string path = dir.File("s.zs1");
    StateImage().Plausible(4).WriteTo(path);
    const auto before = ReadBytes(path);
    const CliRun run = Cli({"apply", path, "txtPower[0]=9", "txtHPL[3]=abc"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("\"Robo\" tab, \"HP: (left box)\" holds \"abc\""), std::string::npos)
        << run.err;
    EXPECT_EQ(ReadBytes(path), before);
    // A file that cannot be loaded also exits 1.
    const CliRun missing = Cli({"apply", dir.File("none.zs1"), "txtPower[0]=9"});
    EXPECT_EQ(missing.status, 1);
}

// Setting a record's identity byte to 1 makes the load see another character there, so that slot's
// record fields were never loaded and assignments to them must be refused rather than dropped.
TEST(CliApply, RefusesAssignmentsTheSaveWouldLeaveOut)
{
    const struct
    {
        const char* name;
        std::uint32_t identity;  // patched to another character's number
        std::vector<std::string> assignments;
        std::vector<std::string> refused;  // the start of each stderr line, in order
    } cases[] = {
        {"Magus changed: the save ends after the records",  0x33F3,
         {"txtHPL[0]=5", "txtSilver=9", "chkTechs[0]=1", "txtPower[0]=7", "cboNameFace[6]=6"},
         {"txtHPL[0]: not saved because Magus' name and face were changed; the save stops after "
             "the character records",
                "txtSilver: not saved because Magus'", "chkTechs[0]: not saved because Magus'"}},
        {"Lucca changed: only her name and face are saved", 0x32B3,
         {"txtPower[2]=7", "cboWeaponLucca=1", "txtHPL[2]=5", "cboNameFace[2]=2",
                "txtPower[3]=7", "txtSilver=9"},
         {"txtPower[2]: not saved because Lucca's name and face were changed\n",
                "cboWeaponLucca: not saved because Lucca's",
                "txtHPL[2]: not saved because Lucca's"}                                        },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("s.zs1");
        StateImage().Plausible(4).Byte(c.identity, 1).WriteTo(path);
        const auto before = ReadBytes(path);
        std::vector<std::string> args = {"apply", path};
        args.insert(args.end(), c.assignments.begin(), c.assignments.end());
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.empty());
        // Searches from the end of the previous match, so the refusals must appear in this order,
        // and each one must start a line.
        std::size_t at = 0;
        for (const std::string& line : c.refused) {
            const std::size_t found = run.err.find(line, at);
            ASSERT_NE(found, std::string::npos) << line << "\nin:\n" << run.err;
            EXPECT_TRUE(found == 0 || run.err[found - 1] == '\n') << line;
            at = found + line.size();
        }
        // One more newline than refusals, for the closing "nothing was written" line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.refused.size() + 1)
            << run.err;
        EXPECT_EQ(ReadBytes(path), before);
    }
}

// A save adds the Epoch when its switch is on and writes nothing for it when off, so "OFF" cannot
// hold for a state that has it; for one that has not, it is what the state already says.
TEST(CliApply, SwitchingTheEpochOffHoldsOnlyWhereTheStateHasNone)
{
    TempDir dir;
    const std::string path = dir.File("s.zs1");
    StateImage().Plausible(4).WriteTo(path);  // has the Epoch
    const auto before = ReadBytes(path);
    // The state has the Epoch, so cmdEpoch=OFF is refused, and with it the valid txtPower edit.
    const CliRun refused = Cli({"apply", path, "txtPower[0]=9", "cmdEpoch=OFF"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_EQ(refused.err,
        "cmdEpoch: not saved because a save never takes the Epoch out of a state that has it\n"
        "valdane-state: nothing was written.\n");
    EXPECT_EQ(ReadBytes(path), before);

    // With this byte zeroed the state counts as having no Epoch, so OFF is what it already holds
    // and the apply succeeds.
    StateImage().Plausible(4).Byte(0xEA7, 0).WriteTo(path);
    const CliRun done = Cli({"apply", path, "cmdEpoch=OFF"});
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_NE(done.out.find("\"cmdEpoch\":\"OFF\""), std::string::npos) << done.out;
}

// With no assignments, apply still saves, and every save clears the word after the time boost.
TEST(CliApply, WithoutAssignmentsIsAPlainSave)
{
    TempDir dir;
    const std::string path = dir.File("s.zs1");
    StateImage().Plausible(4).Byte(0xCCE, 0x12).WriteTo(path);
    const CliRun run = Cli({"apply", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Lines().size(), 1u);
    EXPECT_EQ(ReadBytes(path)[0xCCE], 0) << "every save clears the word after the time boost";
}

// Help exits 0; no arguments, an unknown command, and dump or apply without a file all exit 2.
TEST(Cli, ExplainsItself)
{
    const CliRun help = Cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("valdane-state apply"), std::string::npos);
    EXPECT_NE(help.out.find("Example"), std::string::npos);
    EXPECT_EQ(Cli({}).status, 2);
    EXPECT_EQ(Cli({"frobnicate"}).status, 2);
    EXPECT_EQ(Cli({"dump"}).status, 2);
    EXPECT_EQ(Cli({"apply"}).status, 2);
}

// Only the save opens for writing, so the hook rewrites the file between the load and the save;
// the save must see the change and write nothing.
TEST(CliApply, RefusesWhenAnotherWriterChangedTheFileAfterTheLoad)
{
    TempDir dir;
    const std::string path = dir.File("s.zs1");
    StateImage().Plausible(4).WriteTo(path);
    // The first open for writing is the save's: another program rewrites the file just before it.
    fixture::HookedFileSystem files;
    files.open = [&](const std::string& at, storage::OpenMode mode) {
        if (mode == storage::OpenMode::ReadWrite && at == path)
            StateImage().Plausible(5).WriteTo(path);
        return files.real.Open(at, mode);
    };
    const CliRun run = Cli({"apply", path, "txtPower[0]=9"}, files);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("changed on disk"), std::string::npos) << run.err;
    // The file ends up holding the other writer's bytes, untouched by the tool.
    EXPECT_EQ(ReadBytes(path), StateImage().Plausible(5).Bytes());
}

// Every read throws bad_alloc; for dump and for apply alike the tool reports the exception's name
// with status 1 and leaves the file as it was.
TEST(Cli, AnUnexpectedErrorEndsWithAReasonAndNothingWritten)
{
    TempDir dir;
    const std::string path = dir.File("s.zs1");
    StateImage().Plausible(4).WriteTo(path);
    const auto before = ReadBytes(path);
    fixture::HookedFileSystem files;
    files.read
        = [](int, void*, std::size_t, std::uint64_t) -> std::int64_t { throw std::bad_alloc(); };
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"dump", path           },
             { "apply",  path, "txtPower[0]=9"}
    }) {
        SCOPED_TRACE(args[0]);
        const CliRun run = Cli(args, files);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("unexpected error: std::bad_alloc"), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadBytes(path), before);
}

// A typo must not turn into a number that is saved with exit status 0: what the window's typing
// limit and input rules would change is refused, unless the window's behaviour is asked for.
TEST(CliApply, RefusesTextsTheWindowWouldStoreOtherwise)
{
    // A text the window would store differently from how it was typed is refused by default, and
    // the message names the value that would be kept and the box's limits.
    const struct
    {
        const char* assignment;
        const char* refusal;  // nullptr: stored as given
    } cases[] = {
        {"txtPower[2]=300",   "txtPower[2]: \"300\" would be stored as 255 (0..255)"                   },
        {"txtPower[3]=1O0",   "txtPower[3]: \"1O0\" would be stored as 1 (0..255)"                     },
        {"txtStamina[0]=abc", "txtStamina[0]: \"abc\" would be stored as 0 (0..255)"                   },
        {"txtSpeed[0]=2.5",   "txtSpeed[0]: \"2.5\" would be stored as 2 (0..255)"                     },
        {"txtCats=9999",      "txtCats: \"9999\" would be stored as 255 (at most 3 characters, 0..255)"},
        {"txtScore1=70000",   "txtScore1: \"70000\" would be stored as 65535 (up to 65535)"            },
        {"txtLevel[1]=100",   "txtLevel[1]: \"100\" would be stored as 10 (at most 2 characters)"      },
        {"txtHPL[1]=1a2b",    "txtHPL[1]: \"1a2b\" would be stored as \"1a2\" (at most 3 characters)"  },
        {"txtMagic[0]=099",   nullptr                                                                  },
        {"txtSilver=255",     nullptr                                                                  },
        {"txtScore2=65535",   nullptr                                                                  },
        {"txtLevel[2]=99",    nullptr                                                                  },
    };
    TempDir dir;
    const std::string path = dir.File("s.zs1");
    StateImage().Plausible(4).WriteTo(path);
    const auto before = ReadBytes(path);
    std::vector<std::string> args = {"apply", path};
    std::string expected;
    // All cases go into one apply, so the expected stderr holds every refusal in case order,
    // followed by one closing line.
    for (const auto& c : cases) {
        args.emplace_back(c.assignment);
        if (c.refusal)
            expected += std::string(c.refusal) + "\n";
    }
    const CliRun refused = Cli(args);
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_EQ(refused.err,
        expected
            + "valdane-state: nothing was written; --as-typed stores such values as the window "
              "does.\n");
    EXPECT_EQ(ReadBytes(path), before);

    // Each value the window would keep alone goes through.
    for (const auto& c : cases)
        if (!c.refusal) {
            SCOPED_TRACE(c.assignment);
            EXPECT_EQ(Cli({"apply", path, c.assignment}).status, 0);
        }

    // With --as-typed the same set goes through, except "1a2b": it is refused even then, because
    // it would be stored as "1a2", which is no number.
    args.insert(args.begin() + 1, "--as-typed");
    args.erase(std::find(args.begin(), args.end(), "txtHPL[1]=1a2b"));  // no number: refused
    const CliRun typed = Cli(args);
    ASSERT_EQ(typed.status, 0) << typed.err;
    const json c = typed.Lines().at(0)["controls"];
    EXPECT_EQ(c["txtPower"][3], "1");
    EXPECT_EQ(c["txtCats"], "255");
    EXPECT_EQ(c["txtLevel"][1], "10");
    EXPECT_EQ(c["txtScore1"], "65535");
    // "099" is stored and shown as 99.
    EXPECT_EQ(c["txtMagic"][0], "99");
}

// A list takes its entry's text in place of an index, matched regardless of case, so "special
// pendant 1" picks entry 4 and stores 174.
TEST(CliApply, ListsTakeTheirEntriesTextAndAMistypedNameGetsTheNearest)
{
    TempDir dir;
    const std::string path = dir.File("s.zs1");
    StateImage().Plausible(4).WriteTo(path);
    const CliRun run
        = Cli({"apply", path, "cboHelmet[0]=Bronze Helm", "cboStuff=special pendant 1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Lines().at(0)["controls"]["cboHelmet"][0], 1);
    EXPECT_EQ(ReadBytes(path)[0x10C13], 174) << "the pendant's fourth stage";

    const auto before = ReadBytes(path);
    const struct
    {
        std::vector<std::string> args;
        const char* complaint;
    } cases[] = {
        {{"apply", path, "txtPowr[0]=9"},            "unknown control \"txtPowr\"; did you mean txtPower?"   },
        {{"apply", path, "HP[0]=9"},                 "unknown control \"HP\"; did you mean txtHPL or txtHPR?"},
        {{"apply", path, "xyzzy=1"},                 "unknown control \"xyzzy\"\n"                           },
        {{"apply", path, "cboHelmet[0]=Bronze Hlm"},
         "\"Bronze Hlm\" is no entry of cboHelmet; did you mean \"Bronze Helm\"? (valdane-state "
            "lists cboHelmet shows them)"                                                                    },
        {{"apply", path, "cboWeaponAyla=Fist"},
         "\"Fist\" is the text of entries 0, 1 and 2 of cboWeaponAyla: give the index"                       },
        {{"dmp", path},                              "unknown command \"dmp\"; did you mean dump?"           },
        {{"lists", "txtPower"},                      "\"txtPower\" is no list"                               },
        {{"lists", "cboHelmt"},                      "unknown list \"cboHelmt\"; did you mean cboHelmet?"    },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const CliRun refused = Cli(c.args);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find(c.complaint), std::string::npos) << refused.err;
    }
    // None of the refused runs changed the file.
    EXPECT_EQ(ReadBytes(path), before);
}

// Each entry prints with its index right-aligned to four columns, then two spaces; per-character
// lists carry "[0..6]" after the name.
TEST(CliLists, PrintsEveryListsEntriesOrOneLists)
{
    const CliRun one = Cli({"lists", "cboStuff"});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out,
        "cboStuff\n"
        "   0  Disabled\n"
        "   1  No Pendant\n"
        "   2  Normal Pendant\n"
        "   3  Able to open Door/Boxes\n"
        "   4  Special Pendant 1\n"
        "   5  Special Pendant 2\n");
    const CliRun all = Cli({"lists"});
    EXPECT_EQ(all.status, 0);
    EXPECT_NE(
        all.out.find("cboHelmet[0..6]\n   0  Hide Cap\n   1  Bronze Helm\n"), std::string::npos);
    EXPECT_NE(all.out.find("\n  23  Mermaid Cap\n"), std::string::npos);
    // The full listing contains the single list's output unchanged.
    EXPECT_NE(all.out.find(one.out), std::string::npos);
    EXPECT_NE(all.out.find("\ncboWeaponAyla\n   0  Fist\n"), std::string::npos);
}

// A file without any emulator's mark may be no save state at all: it is written into only when
// asked for by name.
TEST(CliApply, WritesIntoAFileWithoutAnyMarkOnlyWithUnmarked)
{
    TempDir dir;
    const std::string path = dir.File("x.zs1");
    StateImage().Plausible(4).Byte(0, 0x7F).WriteTo(path);
    const auto before = ReadBytes(path);
    const CliRun refused = Cli({"apply", path, "txtPower[0]=9"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_NE(refused.err.find("carries no emulator's mark"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--unmarked writes into it anyway"), std::string::npos);
    EXPECT_EQ(ReadBytes(path), before);

    // --unmarked allows the write; --no-backup keeps a backup from being made beside the file.
    const CliRun written = Cli({"apply", "--unmarked", "--no-backup", path, "txtPower[0]=9"});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(ReadBytes(path)[0x321E], 9);
    // A dump needs no option to read the unmarked file.
    EXPECT_EQ(Cli({"dump", path}).status, 0) << "reading it needs no option";
}
