#include "cli/Cli.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <vector>

#include "headless/HeadlessSurface.h"
#include "storage/StateKinds.h"
#include "ui/SavedValues.h"
#include "valdane/Version.h"
#include "workflow/Reports.h"
#include "workflow/Workflow.h"

namespace valdane::cli {

using nlohmann::json;
using ui::Ctl;
using ui::Kind;

namespace {

constexpr std::string_view kUsage = R"(Usage:
  valdane-state dump FILE...
  valdane-state apply [--no-backup] FILE [ASSIGNMENT...]
  valdane-state --help
  valdane-state --version

dump   Loads each save state as the editor does and prints one line of JSON per file:
       {"file": ..., "ok": true, "format": ..., "notices": [...], "controls": {...}}
       The format names the kind of save state, one of those listed below.
       Controls are keyed by their names; per-character controls are arrays of seven
       (Chrono, Marle, Lucca, Robo, Frog, Ayla, Magus). Text boxes are strings, lists
       their 0-based entry index (-1 for none), check boxes 0 or 1, switch buttons their
       caption. A file that cannot be loaded prints {"file": ..., "ok": false,
       "error": ...} and the exit status is 1.

apply  Loads FILE, applies each assignment in order as a user would, saves the file
       (the editor's own save, which writes only the bytes it owns and then reloads)
       and prints the dump line. A ZSNES state is written in place; the other kinds are
       written whole to a new file beside the old one, which then replaces it.
       ASSIGNMENT is NAME=VALUE for a single control or NAME[I]=VALUE for element I of
       a per-character control:
         text box     any text, typed as a whole (input rules run)
         list         the index of the entry to pick
         check box    0 or 1
         switch       one of its captions (cmdAR: Disabled/Enabled; cmdEpoch and
                      cmdOnOff: OFF/ON)
       Without assignments it is a plain save, as File > Save with no edit.
       Right before the first byte is written, FILE as it was loaded is copied to
       FILE.bak beside it (beside a symbolic link's target); not for a file above
       16 MiB. It replaces only an older copy this program made for FILE, which it
       marks with the extended attribute user.valdane.backup-of; any other FILE.bak is
       left as it is and nothing is saved. If the copy cannot be made, nothing is
       saved. --no-backup leaves it out.
       Only one run saves a folder's files at a time: another run waits up to five
       seconds for it. The file must still hold what was loaded until the new content
       is in place; if another program (the emulator) writes it meanwhile, its version
       is kept and the exit status is 1. Exit status 0 means the file, read again,
       holds the edit.
       A value the save cannot store refuses the whole save: exit status 1, the reason
       on standard error, the file unchanged. So does an assignment the save would not
       write: a field of a character whose name and face were changed in the game (only
       its cboNameFace is saved), when Magus' record is the changed one, everything after
       the character records, and cmdEpoch=OFF for a state that has the Epoch (a save
       only ever adds it). Each such assignment gets one line on standard error.
       An unknown control, element or value: exit status 2, nothing written.

Example:
  valdane-state apply game.zs1 'txtPower[2]=99' 'chkExp[2]=1' cboStuff=3

Kinds of save state, told apart by their content, not their names ("format", then
what the editor's status bar calls it):
)";

// The usage text with one line per kind of state.
std::string Usage()
{
    std::size_t width = 0;
    for (const storage::StateKindInfo& k : storage::kStateKinds)
        width = std::max(width, k.id.size());
    std::string text(kUsage);
    for (const storage::StateKindInfo& k : storage::kStateKinds)
        text += "  " + std::string(k.id) + std::string(width + 2 - k.id.size(), ' ')
            + std::string(k.words) + "\n";
    return text;
}

json Controls(const ui::Surface& ui)
{
    // Per-character controls become arrays of seven; the description label keeps its element.
    json controls = json::object();
    for (const ui::ElementValue& v : ui::SavedValues(ui)) {
        json value = std::visit([](const auto& x) { return json(x); }, v.value);
        const ui::ControlInfo& info = ui::Info(v.ctl);
        if (info.elements == 0)
            controls[std::string(info.name)] = std::move(value);
        else if (info.elements == 1)
            controls[ui::ElementName(v.ctl, v.element)] = std::move(value);
        else
            controls[std::string(info.name)].push_back(std::move(value));
    }
    return controls;
}

std::string DumpLine(
    const std::string& file, const ui::HeadlessSurface& ui, const workflow::Process& process)
{
    json notices = json::array();
    for (const ui::Message& m : ui.Messages())
        notices.push_back({
            {"title", m.title},
            {"text",  m.text }
        });
    const json line = {
        {"file",     file          },
        {"ok",       true          },
        {"format",   process.format},
        {"notices",  notices       },
        {"controls", Controls(ui)  }
    };
    // File names are bytes, not always UTF-8: replace what cannot be shown rather than fail.
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string FailureLine(const std::string& file, const std::string& error)
{
    const json line = {
        {"file",  file },
        {"ok",    false},
        {"error", error}
    };
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Loads a file into a fresh window; the error text when it is refused.
std::optional<std::string> Load(
    ui::HeadlessSurface& ui, workflow::Process& process, const std::string& file)
{
    if (workflow::LoadStateFile(ui, process, file) == workflow::LoadResult::Loaded)
        return std::nullopt;
    return ui.Messages().empty() ? std::string("no file name given") : ui.Messages().back().text;
}

int Dump(std::span<const std::string> paths, std::ostream& out, storage::FileSystem& files)
{
    int status = 0;
    for (const std::string& file : paths) {
        ui::HeadlessSurface ui;
        workflow::Process process;
        process.files = &files;
        if (auto error = Load(ui, process, file)) {
            out << FailureLine(file, *error) << '\n';
            status = 1;
        } else {
            out << DumpLine(file, ui, process) << '\n';
        }
    }
    out.flush();
    return status;
}

struct Assignment
{
    Ctl ctl;
    int element;
    std::string value;
};

std::optional<int> ParseInt(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Checks one NAME[I]=VALUE before anything is loaded; the complaint when it is not usable.
std::optional<std::string> ParseAssignment(std::string_view text, Assignment& a)
{
    const auto equals = text.find('=');
    if (equals == std::string_view::npos)
        return "\"" + std::string(text) + "\" is not NAME=VALUE";
    std::string_view name = text.substr(0, equals);
    a.value = std::string(text.substr(equals + 1));
    a.element = -1;
    if (!name.empty() && name.back() == ']') {
        const auto open = name.find('[');
        const auto index = open == std::string_view::npos
            ? std::nullopt
            : ParseInt(name.substr(open + 1, name.size() - open - 2));
        if (!index)
            return "\"" + std::string(name) + "\" has no valid element number";
        a.element = *index;
        name = name.substr(0, open);
    }
    const auto ctl = ui::FindControl(name);
    if (!ctl || !ui::Info(*ctl).saved)
        return "unknown control \"" + std::string(name) + "\"";
    a.ctl = *ctl;
    const ui::ControlInfo& info = ui::Info(a.ctl);
    if (info.kind == Kind::ReadOnly || info.kind == Kind::Label)
        return "\"" + std::string(name) + "\" cannot be typed into";
    if (!ui::ValidElement(a.ctl, a.element))
        return info.elements == 0
            ? "\"" + std::string(name) + "\" is a single control: give no element number"
            : "\"" + std::string(name) + "\" needs an element number from 0 to 6";
    if (info.kind == Kind::List) {
        const auto index = ParseInt(a.value);
        if (!index || *index < 0 || *index >= static_cast<int>(info.entries.size()))
            return "\"" + a.value + "\" is no entry of " + std::string(name) + " (0 to "
                + std::to_string(info.entries.size() - 1) + ")";
    } else if (info.kind == Kind::Check) {
        if (a.value != "0" && a.value != "1")
            return "a check box takes 0 or 1, not \"" + a.value + "\"";
    } else if (info.kind == Kind::Switch) {
        if (a.value != info.entries[0] && a.value != info.entries[1])
            return std::string(name) + " takes \"" + std::string(info.entries[0]) + "\" or \""
                + std::string(info.entries[1]) + "\", not \"" + a.value + "\"";
    }
    return std::nullopt;
}

void Apply(ui::Surface& ui, const Assignment& a)
{
    switch (ui::Info(a.ctl).kind) {
    case Kind::List:
        (void)ui.SetListIndex(a.ctl, a.element, *ParseInt(a.value));
        break;
    case Kind::Check:
        ui.SetCheckValue(a.ctl, a.element, a.value == "1" ? 1 : 0);
        break;
    case Kind::Switch:
        if (ui.Caption(a.ctl, a.element) != a.value)
            ui.Press(a.ctl, a.element);
        break;
    default:
        ui.SetText(a.ctl, a.element, a.value);
        break;
    }
}

// A save that would leave an assignment out is no success: name each one and write nothing.
// `epochLoaded`: the file as loaded has the Epoch.
bool ReportDropped(const ui::Surface& ui, const workflow::Process& process,
    const std::vector<Assignment>& assignments, bool epochLoaded, std::ostream& err)
{
    const auto reads = workflow::ControlsTheSaveReads(ui, process);
    bool dropped = false;
    for (const Assignment& a : assignments) {
        // The save writes the Epoch only to add it; switched off, it writes nothing, so a state
        // that has it keeps it.
        if (a.ctl == Ctl::cmdEpoch && a.value != "ON" && epochLoaded) {
            err << "cmdEpoch: not saved because a save never takes the Epoch out of a state that "
                   "has it\n";
            dropped = true;
            continue;
        }
        if (std::find(reads.begin(), reads.end(), workflow::ControlElement{a.ctl, a.element})
            != reads.end())
            continue;
        const auto slot = workflow::ChangedRecordOf(process, a.ctl, a.element);
        err << ui::ElementName(a.ctl, a.element) << ": not saved because "
            << (slot ? workflow::NameAndFaceChanged(*slot)
                     : workflow::NameAndFaceChanged(ui::kPerCharacter - 1)
                           + "; the save stops after the character records")
            << '\n';
        dropped = true;
    }
    if (dropped)
        err << "valdane-state: nothing was written.\n";
    return dropped;
}

int UsageError(std::ostream& err, const std::string& problem)
{
    err << "valdane-state: " << problem << "\n\n" << Usage();
    return 2;
}

int ApplyCommand(std::span<const std::string> args, bool backup, std::ostream& out,
    std::ostream& err, storage::FileSystem& files)
{
    if (args.empty())
        return UsageError(err, "apply needs a file");
    const std::string& file = args[0];
    std::vector<Assignment> assignments;
    for (const std::string& text : args.subspan(1)) {
        Assignment a{};
        if (auto problem = ParseAssignment(text, a))
            return UsageError(err, *problem);
        assignments.push_back(std::move(a));
    }
    ui::HeadlessSurface ui;
    workflow::Process process;
    process.files = &files;
    process.keepBackup = backup;
    process.watchLoads = true;
    // One editor at a time: a second run waits until this one has saved, then loads what it saved.
    storage::FileLock lock;
    if (storage::Outcome s = lock.Acquire(files, file, storage::kLockPatience); !s) {
        out << FailureLine(file, s.error) << '\n';
        err << "valdane-state: " << s.error << '\n';
        return 1;
    }
    process.lock = &lock;
    if (auto error = Load(ui, process, file)) {
        out << FailureLine(file, *error) << '\n';
        err << "valdane-state: " << *error << '\n';
        return 1;
    }
    const bool epochLoaded = ui.Caption(Ctl::cmdEpoch) == "ON";
    for (const Assignment& a : assignments)
        Apply(ui, a);
    if (ReportDropped(ui, process, assignments, epochLoaded, err))
        return 1;
    const std::size_t before = ui.Messages().size();
    switch (workflow::SaveStateFile(ui, process, file)) {
    case workflow::SaveResult::Saved:
    case workflow::SaveResult::SavedEarly:
        out << DumpLine(file, ui, process) << '\n';
        return 0;
    case workflow::SaveResult::Cancelled:
    case workflow::SaveResult::Reloaded:
        err << "valdane-state: " << file
            << " changed on disk after it was loaded; nothing was written.\n";
        return 1;
    default:
        if (ui.Messages().size() > before)
            err << "valdane-state: " << ui.Messages().back().title << ": "
                << ui.Messages().back().text << '\n';
        else
            err << "valdane-state: the save failed\n";
        return 1;
    }
}

}  // namespace

// The files a command names. An argument that looks like an option is none this tool knows; a file
// whose name starts with "-" comes after "--".
static std::optional<std::string> Operands(
    std::span<const std::string> args, std::vector<std::string>& operands)
{
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--")
            optionsEnded = true;
        else if (!optionsEnded && arg.size() > 1 && arg[0] == '-')
            return "unknown option \"" + arg + "\"";
        else
            operands.push_back(arg);
    }
    return std::nullopt;
}

static int RunCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
    storage::FileSystem& files)
{
    if (args.empty())
        return UsageError(err, "no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << Usage();
        return 0;
    }
    if (command == "--version" || command == "-V") {
        if (args.size() > 1)
            return UsageError(err, "--version takes no arguments");
        out << "valdane-state " VALDANE_VERSION "\n";
        return 0;
    }
    if (command != "dump" && command != "apply")
        return UsageError(err, "unknown command \"" + command + "\"");
    // apply's one option, before any file.
    std::vector<std::string> rest(args.begin() + 1, args.end());
    const bool noBackup = command == "apply" && !rest.empty() && rest.front() == "--no-backup";
    if (noBackup)
        rest.erase(rest.begin());
    std::vector<std::string> operands;
    if (auto problem = Operands(rest, operands))
        return UsageError(err, *problem);
    if (command == "dump") {
        if (operands.empty())
            return UsageError(err, "dump needs at least one file");
        return Dump(operands, out, files);
    }
    return ApplyCommand(operands, !noBackup, out, err, files);
}

int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
    storage::FileSystem& files)
{
    // Nothing the engine meets should throw; if something does (memory running out), the tool
    // still ends with a reason and an exit status instead of an abort.
    try {
        return RunCommand(args, out, err, files);
    } catch (const std::exception& e) {
        err << "valdane-state: stopped by an unexpected error: " << e.what() << '\n';
    } catch (...) {
        err << "valdane-state: stopped by an unexpected error\n";
    }
    return 1;
}

}  // namespace valdane::cli
