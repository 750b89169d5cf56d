/*
 * Implements the valdane-state tool. RunCli catches anything thrown, and RunCommand picks dump,
 * apply or lists and takes apply's leading options off. Each command drives a fresh headless
 * window and a workflow::Process over the FileSystem it is given. apply checks every assignment
 * before touching the file and refuses texts the window would alter, unless --as-typed. It then
 * takes the folder lock, loads, refuses unmarked files, applies the assignments as a user would,
 * refuses ones the save would not write, saves and prints the dump line. Exit status 0 is success,
 * 1 a load or save failure, 2 a usage error.
 */
#include "cli/Cli.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <vector>

#include "headless/HeadlessSurface.h"
#include "storage/StateKinds.h"
#include "ui/InputRules.h"
#include "ui/SavedValues.h"
#include "valdane/Version.h"
#include "workflow/Reports.h"
#include "workflow/Workflow.h"

namespace valdane::cli {

using nlohmann::json;
using ui::Ctl;
using ui::Kind;

namespace {

// The text ends on the heading of the kinds; Usage appends one line per entry of
// storage::kStateKinds.
constexpr std::string_view kUsage = R"(Usage:
  valdane-state dump FILE...
  valdane-state apply [--no-backup] [--as-typed] [--unmarked] FILE [ASSIGNMENT...]
  valdane-state lists [NAME]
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
         text box     the text to store, typed as a whole
         list         the index of the entry to pick, or the entry's text
                      ('cboHelmet[0]=Bronze Helm'; see lists)
         check box    0 or 1
         switch       one of its captions (cmdAR: Disabled/Enabled; cmdEpoch and
                      cmdOnOff: OFF/ON)
       A text the window's input rules or typing limits would change (letters dropped,
       a number rounded or limited to its range, characters past the box's limit) is
       refused: one line per such assignment on standard error saying what it would be
       stored as, exit status 2, nothing written. --as-typed stores it as the window
       would instead.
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
       A file that carries no emulator's mark (not even the header every ZSNES state
       starts with) is read as a ZSNES state only because nothing else fits, and may
       be no save state: it is not written into (exit status 1) unless --unmarked is
       given.
       An unknown control, element or value: exit status 2, nothing written; a
       mistyped name gets the nearest ones.

lists  Prints the entries of every list, or of list NAME: a line with the list's name
       (with [0..6] for one per character), then each entry's index and text.

Example:
  valdane-state apply game.zs1 'txtPower[2]=99' 'chkExp[2]=1' 'cboStuff=Special Pendant 1'

Kinds of save state, told apart by their content, not their names ("format", then
what the editor's status bar calls it):
)";

// The usage text with one line per kind of state.
std::string Usage()
{
    // Each id is padded to the longest id plus two blanks, so the descriptions line up: with a
    // longest id of 8, an id of 5 gets 5 blanks.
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
    // Elements are appended in the order SavedValues lists them, so an array's positions follow
    // that order.
    for (const ui::ElementValue& v : ui::SavedValues(ui)) {
        json value = std::visit([](const auto& x) { return json(x); }, v.value);
        const ui::ControlInfo& info = ui::Info(v.ctl);
        // elements 0 is a single control under its name, elements 1 a lone element under its
        // element name, and more an array under the control's name.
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

// Replaces undecodable bytes like DumpLine, so a file name that is not UTF-8 cannot make the
// failure line throw.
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
    // The last message the window shows is the reason; a refusal without any message is reported
    // as a missing file name.
    return ui.Messages().empty() ? std::string("no file name given") : ui.Messages().back().text;
}

int Dump(std::span<const std::string> paths, std::ostream& out, storage::FileSystem& files)
{
    int status = 0;
    for (const std::string& file : paths) {
        // A fresh window and Process for each file, sharing only the FileSystem, so nothing from
        // one file carries into the next; a failure sets status 1 but the remaining files are
        // still dumped.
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

// One checked NAME[I]=VALUE; `element` is -1 for a single control, and `index` is set only for
// lists.
struct Assignment
{
    Ctl ctl;
    int element;
    std::string value;
    int index = -1;  // a list's entry
};

// Edits between two names, letters compared without their case.
std::size_t Distance(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Levenshtein distance kept in one row: `diagonal` holds the previous row's value at j - 1.
    // Example: "txtPowr" and "TXTPOWER" are 1 apart.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The names closest to a mistyped one, at most three; a control's name also counts without its
// kind ("Power" finds txtPower).
std::vector<std::string> Nearest(std::string_view typed, const std::vector<std::string_view>& names)
{
    std::vector<std::pair<std::size_t, std::string_view>> close;
    // The tolerance grows with the typed length: "Powr" (4) allows 1 edit, a 9-character name
    // allows 3.
    const std::size_t allowed = std::max<std::size_t>(1, typed.size() / 3);
    for (std::string_view name : names) {
        std::size_t d = Distance(typed, name);
        // Names start with a lowercase kind such as "txt"; from the first capital on, the rest is
        // compared too, so "Power" is 0 from txtPower. A name that starts with a capital gets no
        // second comparison.
        if (const auto subject = name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
            subject != std::string_view::npos && subject > 0)
            d = std::min(d, Distance(typed, name.substr(subject)));
        if (d <= allowed)
            close.emplace_back(d, name);
    }
    // Stable, so names equally close keep the order of the table they came from.
    std::stable_sort(
        close.begin(), close.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> nearest;
    for (std::size_t k = 0; k < close.size() && k < 3; ++k)
        nearest.emplace_back(close[k].second);
    return nearest;
}

// "; did you mean txtPower?", or nothing when no name is close. `quote` puts each in quotes.
std::string Suggestion(const std::vector<std::string>& names, bool quote = false)
{
    if (names.empty())
        return {};
    std::string text = "; did you mean ";
    // Joins as "a", "a or b", "a, b or c".
    for (std::size_t k = 0; k < names.size(); ++k)
        text += (k == 0                         ? ""
                        : k + 1 == names.size() ? " or "
                                                : ", ")
            + (quote ? "\"" + names[k] + "\"" : names[k]);
    return text + "?";
}

// The controls an assignment may name, or the lists only.
std::vector<std::string_view> ControlNames(bool listsOnly)
{
    std::vector<std::string_view> names;
    // Only controls a save writes and a user can type into or pick, matching what ParseAssignment
    // accepts.
    for (const ui::ControlInfo& info : ui::kControls)
        if (info.saved && info.kind != Kind::ReadOnly && info.kind != Kind::Label
            && (!listsOnly || info.kind == Kind::List))
            names.push_back(info.name);
    return names;
}

std::string UnknownControl(std::string_view name, bool listsOnly = false)
{
    return "unknown " + std::string(listsOnly ? "list" : "control") + " \"" + std::string(name)
        + "\"" + Suggestion(Nearest(name, ControlNames(listsOnly)));
}

// A list's entry by its text: exactly, else without regard to case. The complaint when there is
// no such entry or several.
std::optional<std::string> FindEntry(
    const ui::ControlInfo& info, const std::string& text, int& index)
{
    std::vector<int> found;
    // The case-blind pass runs only when no entry matches exactly; the size test skips computing
    // Distance for texts that cannot be 0 apart.
    for (bool exact : {true, false}) {
        for (std::size_t k = 0; k < info.entries.size(); ++k)
            if (exact
                    ? info.entries[k] == text
                    : info.entries[k].size() == text.size() && Distance(info.entries[k], text) == 0)
                found.push_back(static_cast<int>(k));
        if (!found.empty())
            break;
    }
    const std::string name(info.name);
    // Two entries with the same text are ambiguous and are refused with their indices rather than
    // picking one.
    if (found.size() == 1) {
        index = found.front();
        return std::nullopt;
    }
    if (found.empty()) {
        const std::vector<std::string_view> entries(info.entries.begin(), info.entries.end());
        return "\"" + text + "\" is no entry of " + name + Suggestion(Nearest(text, entries), true)
            + " (valdane-state lists " + name + " shows them)";
    }
    std::string which;
    for (std::size_t k = 0; k < found.size(); ++k)
        which += (k == 0 ? "" : k + 1 == found.size() ? " and " : ", ") + std::to_string(found[k]);
    return "\"" + text + "\" is the text of entries " + which + " of " + name + ": give the index";
}

std::optional<int> ParseInt(std::string_view text)
{
    int value = 0;
    // The whole text must be the number: "", " 5", "+5", "5x" and values beyond int are refused; a
    // leading minus is accepted.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Checks one NAME[I]=VALUE before anything is loaded; the complaint when it is not usable.
std::optional<std::string> ParseAssignment(std::string_view text, Assignment& a)
{
    // The first '=' splits, so the value may hold more: "a=b=c" assigns "b=c" to a.
    const auto equals = text.find('=');
    if (equals == std::string_view::npos)
        return "\"" + std::string(text) + "\" is not NAME=VALUE";
    std::string_view name = text.substr(0, equals);
    a.value = std::string(text.substr(equals + 1));
    a.element = -1;
    if (!name.empty() && name.back() == ']') {
        // Example: "txtPower[2]" has '[' at 8, and the digits between the brackets are "2". A name
        // ending in ']' without '[' is refused.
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
        return UnknownControl(name);
    a.ctl = *ctl;
    const ui::ControlInfo& info = ui::Info(a.ctl);
    if (info.kind == Kind::ReadOnly || info.kind == Kind::Label)
        return "\"" + std::string(name) + "\" cannot be typed into";
    if (!ui::ValidElement(a.ctl, a.element))
        return info.elements == 0
            ? "\"" + std::string(name) + "\" is a single control: give no element number"
            : "\"" + std::string(name) + "\" needs an element number from 0 to 6";
    // A value that reads as a number is always taken as an index, so an entry whose text is all
    // digits can only be picked by its index.
    if (info.kind == Kind::List) {
        const auto index = ParseInt(a.value);
        if (!index)
            return FindEntry(info, a.value, a.index);
        if (*index < 0 || *index >= static_cast<int>(info.entries.size()))
            return "\"" + a.value + "\" is no entry of " + std::string(name) + " (0 to "
                + std::to_string(info.entries.size() - 1) + ")";
        a.index = *index;
    } else if (info.kind == Kind::Check) {
        if (a.value != "0" && a.value != "1")
            return "a check box takes 0 or 1, not \"" + a.value + "\"";
    } else if (info.kind == Kind::Switch) {
        // entries[0] and entries[1] are the switch's two captions.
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
        (void)ui.SetListIndex(a.ctl, a.element, a.index);
        break;
    case Kind::Check:
        ui.SetCheckValue(a.ctl, a.element, a.value == "1" ? 1 : 0);
        break;
    case Kind::Switch:
        // Pressed once only when the caption is not already the wanted one, so assigning the
        // current caption changes nothing.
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
    // The set is computed from the window after Apply, so it reflects the edited values.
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
        // With no changed record found, the message names Magus' slot (the last, kPerCharacter -
        // 1), where the save stops.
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
    // Every usage problem ends with exit status 2 and writes nothing.
    err << "valdane-state: " << problem << "\n"
        << "Run \"valdane-state --help\" for the commands, their options and assignments.\n";
    return 2;
}

// A plain whole number, blanks around it and leading zeros aside, that reads as `number`.
bool SameWholeNumber(std::string_view text, std::string_view number)
{
    // Examples: " 007 " matches "7"; "000" matches "0"; "" or only blanks never match; any sign or
    // other character fails.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    while (text.size() > 1 && text.front() == '0')
        text.remove_prefix(1);
    return text == number;
}

// A text the window would not store as given: typed in, its box's typing limit cuts it and its
// input rule corrects it. Without --as-typed each such assignment is named with what it would
// become; with it, the assignment takes that value. True when any was refused.
bool RefusedAsTyped(std::vector<Assignment>& assignments, bool asTyped, std::ostream& err)
{
    bool refused = false;
    for (Assignment& a : assignments) {
        if (ui::Info(a.ctl).kind != Kind::Text)
            continue;
        // Cut to the typing limit first, then the rule, in the order typing into the box would
        // apply them.
        const std::string cut = ui::CutToTypingLimit(a.ctl, a.value);
        const std::string stored = ui::AfterRule(a.ctl, cut);
        // A value that differs only by blanks or leading zeros counts as stored as given.
        if (stored == a.value || SameWholeNumber(a.value, stored))
            continue;
        if (asTyped) {
            a.value = stored;
            continue;
        }
        std::vector<std::string> why;
        if (cut != a.value)
            why.push_back("at most " + std::to_string(ui::Info(a.ctl).typingLimit) + " characters");
        // Only a Byte rule limits to 0..255; any other rule that changed the text is described as
        // the 65535 limit.
        if (stored != cut)
            why.emplace_back(ui::RuleOf(a.ctl) == ui::Rule::Byte ? "0..255" : "up to 65535");
        // Comparing stored with itself tells whether it is plain digits; only those are printed
        // without quotes.
        const bool plain = !stored.empty() && SameWholeNumber(stored, stored);
        err << ui::ElementName(a.ctl, a.element) << ": \"" << a.value << "\" would be stored as "
            << (plain ? stored : "\"" + stored + "\"") << " (" << why.front()
            << (why.size() > 1 ? ", " + why.back() : std::string()) << ")\n";
        refused = true;
    }
    if (refused)
        err << "valdane-state: nothing was written; --as-typed stores such values as the window "
               "does.\n";
    return refused;
}

struct ApplyOptions
{
    bool backup = true;
    bool asTyped = false;
    bool unmarked = false;
};

// The order of steps matters: all assignments are checked and typed-text refusals reported before
// the lock is taken or the file read, so a usage error leaves the file and its folder untouched.
int ApplyCommand(std::span<const std::string> args, const ApplyOptions& options, std::ostream& out,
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
    if (RefusedAsTyped(assignments, options.asTyped, err))
        return 2;
    ui::HeadlessSurface ui;
    workflow::Process process;
    process.files = &files;
    // keepBackup and watchLoads are read by the workflow's load and save, so they are set before
    // Load.
    process.keepBackup = options.backup;
    process.watchLoads = true;
    // One editor at a time: a second run waits until this one has saved, then loads what it saved.
    storage::FileLock lock;
    if (storage::Outcome s = lock.Acquire(files, file, storage::kLockPatience); !s) {
        out << FailureLine(file, s.error) << '\n';
        err << "valdane-state: " << s.error << '\n';
        return 1;
    }
    // The save is handed the lock so it can write while this run holds it.
    process.lock = &lock;
    if (auto error = Load(ui, process, file)) {
        out << FailureLine(file, *error) << '\n';
        err << "valdane-state: " << *error << '\n';
        return 1;
    }
    // Read with the ZSNES layout only because nothing else fits: perhaps no save state at all.
    if (process.unmarked && !options.unmarked) {
        err << "valdane-state: " << file
            << " carries no emulator's mark, not even the header every ZSNES state starts "
               "with, and may be no save state; nothing was written. --unmarked writes into it "
               "anyway.\n";
        return 1;
    }
    // Read before the assignments run, since an assignment may press cmdEpoch and change its
    // caption.
    const bool epochLoaded = ui.Caption(Ctl::cmdEpoch) == "ON";
    for (const Assignment& a : assignments)
        Apply(ui, a);
    if (ReportDropped(ui, process, assignments, epochLoaded, err))
        return 1;
    // The message count before the save tells whether the save added its own reason for a failure.
    const std::size_t before = ui.Messages().size();
    switch (workflow::SaveStateFile(ui, process, file)) {
    case workflow::SaveResult::Saved:
    case workflow::SaveResult::SavedEarly:
        out << DumpLine(file, ui, process) << '\n';
        return 0;
    // Both results mean the file changed on disk after loading, and neither writes this run's
    // edit.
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

// Every list's entries, or those of the list `name`.
int ListsCommand(const std::vector<std::string>& operands, std::ostream& out, std::ostream& err)
{
    if (operands.size() > 1)
        return UsageError(err, "lists takes one list's name at most");
    // The name is checked before anything is printed, so an unknown or non-list name prints no
    // entries.
    if (!operands.empty()) {
        const auto ctl = ui::FindControl(operands[0]);
        if (!ctl || !ui::Info(*ctl).saved)
            return UsageError(err, UnknownControl(operands[0], true));
        if (ui::Info(*ctl).kind != Kind::List)
            return UsageError(err,
                "\"" + operands[0] + "\" is no list"
                    + Suggestion(Nearest(operands[0], ControlNames(true))));
    }
    for (const ui::ControlInfo& info : ui::kControls) {
        if (info.kind != Kind::List || !info.saved
            || (!operands.empty() && info.name != operands[0]))
            continue;
        out << info.name;
        if (info.elements > 0)
            out << "[" << info.firstElement << ".." << info.firstElement + info.elements - 1 << "]";
        out << '\n';
        for (std::size_t k = 0; k < info.entries.size(); ++k)
            out << (k < 10 ? "   " : "  ") << k << "  " << info.entries[k] << '\n';
    }
    out.flush();
    return 0;
}

}  // namespace

// The files a command names. An argument that looks like an option is none this tool knows; a file
// whose name starts with "-" comes after "--".
static std::optional<std::string> Operands(
    std::span<const std::string> args, std::vector<std::string>& operands)
{
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        // A lone "-" counts as an operand; after "--" every argument does, even one starting with
        // "-".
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
    // Help ignores any further arguments; --version refuses them.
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
    if (command != "dump" && command != "apply" && command != "lists")
        return UsageError(err,
            "unknown command \"" + command + "\""
                + Suggestion(Nearest(command, {"dump", "apply", "lists"})));
    // apply's options, before its file.
    std::vector<std::string> rest(args.begin() + 1, args.end());
    ApplyOptions options;
    // Only options before apply's file are taken, so one written after the file reaches Operands
    // and is refused as unknown.
    while (command == "apply" && !rest.empty()) {
        if (rest.front() == "--no-backup")
            options.backup = false;
        else if (rest.front() == "--as-typed")
            options.asTyped = true;
        else if (rest.front() == "--unmarked")
            options.unmarked = true;
        else
            break;
        rest.erase(rest.begin());
    }
    std::vector<std::string> operands;
    if (auto problem = Operands(rest, operands))
        return UsageError(err, *problem);
    // dump and lists get the operands alone; ApplyOptions stays unused for them.
    if (command == "lists")
        return ListsCommand(operands, out, err);
    if (command == "dump") {
        if (operands.empty())
            return UsageError(err, "dump needs at least one file");
        return Dump(operands, out, files);
    }
    return ApplyCommand(operands, options, out, err, files);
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
    // Reached only after a catch: status 1, with the reason already on standard error.
    return 1;
}

}  // namespace valdane::cli
