/*
 * Records user actions as undo steps by comparing each tracked element's shown value with the
 * value last seen. Watch wraps the text and click handlers, and after the outermost one finishes,
 * Changes diffs the surface and Push wraps the differences in a Step on the QUndoStack. A Step's
 * undo and redo call Put, which restores values with m_quiet raised and updates m_seen.
 * m_generation rises on focus changes, saves, loads and restores, and typing merges only within
 * one generation.
 */
#include "qt/UndoHistory.h"

#include <algorithm>

#include <QApplication>
#include <QUndoStack>
#include <QWidget>

#include "qt/QtSurface.h"
#include "qt/QtText.h"
#include "workflow/Unsaved.h"

namespace valdane::ui::qt {

namespace {

// Typing steps of the same field merge.
constexpr int kTypingId = 1;

// The first seen value of an element whose page was made after the last look: no list row (-1),
// unchecked (0), an empty label, or the design's text.
Value StartUpValue(Ctl c, int i)
{
    switch (Info(c).kind) {
    case Kind::List:
        return -1;
    case Kind::Check:
        return 0;
    case Kind::Switch:
        return std::string(InitialCaption(c, i));
    case Kind::Label:
        return std::string();
    default:
        return std::string(InitialText(c));
    }
}

class Step : public QUndoCommand
{
public:
    Step(UndoHistory& history, Ctl c, int i, std::vector<UndoHistory::Change> changes,
        const std::string& name, int generation)
        : m_history(history)
        , m_ctl(c)
        , m_element(i)
        , m_changes(std::move(changes))
        , m_name(name)
        , m_typing(name.empty() && Info(c).kind == Kind::Text)
        , m_generation(generation)
    {
        Name();
    }

    // Only unnamed typing in a Text control gets the shared id that lets QUndoStack offer it to
    // mergeWith; every other step returns -1 and never merges.
    int id() const override { return m_typing ? kTypingId : -1; }

    bool mergeWith(const QUndoCommand* command) override
    {
        const auto* other = static_cast<const Step*>(command);
        // Typing merges only within the same element and generation; an element already in this
        // step keeps its before and takes the other step's after.
        if (other->m_ctl != m_ctl || other->m_element != m_element
            || other->m_generation != m_generation)
            return false;
        for (const UndoHistory::Change& change : other->m_changes) {
            const auto mine = std::find_if(m_changes.begin(), m_changes.end(),
                [&](const auto& c) { return c.ctl == change.ctl && c.element == change.element; });
            if (mine == m_changes.end())
                m_changes.push_back(change);
            else
                mine->after = change.after;
        }
        // Typed back to what it was: nothing is left to undo.
        std::erase_if(m_changes, [](const auto& c) { return c.before == c.after; });
        // For example, typing "a" and then deleting it leaves before equal to after, so the
        // emptied step is marked obsolete and the stack drops it.
        setObsolete(m_changes.empty());
        Name();
        return true;
    }

    void undo() override { m_history.Put(m_changes, false, m_ctl, m_element); }
    void redo() override
    {
        // Pushed once it has happened: only a redo after an undo puts values back.
        if (m_done)
            m_history.Put(m_changes, true, m_ctl, m_element);
        m_done = true;
    }

private:
    // "Chrono Level 28 → 50" after the control the user worked, or what else changed.
    void Name()
    {
        if (m_changes.empty())
            return;
        // Named after the change of the control the step is for, else after its first change, as
        // when a handler changed only other fields.
        auto named = std::find_if(m_changes.begin(), m_changes.end(),
            [&](const auto& c) { return c.ctl == m_ctl && c.element == m_element; });
        if (named == m_changes.end())
            named = m_changes.begin();
        const QString text = FromUtf8(!m_name.empty()
                ? m_name
                : workflow::ChangeText(
                    {named->ctl, named->element, workflow::ShownValue(named->ctl, named->before),
                        workflow::ShownValue(named->ctl, named->after)}));
        // The part after the line break names the menu's action, where "&" marks a key.
        setText(text + QLatin1Char('\n')
            + QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }

    UndoHistory& m_history;
    Ctl m_ctl;
    int m_element;
    std::vector<UndoHistory::Change> m_changes;
    std::string m_name;
    bool m_typing;
    int m_generation;
    bool m_done = false;
};

}  // namespace

UndoHistory::UndoHistory(QtSurface& surface, std::function<bool()> recording, QObject* parent)
    : QObject(parent)
    , m_surface(surface)
    , m_recording(std::move(recording))
    , m_stack(new QUndoStack(this))
{
    // Tracks every element of each saved control, plus every portal picture element, whose place a
    // step can change.
    for (const ControlInfo& info : kControls)
        if (info.saved || info.id == Ctl::imgPortal)
            for (int i : Elements(info.id))
                m_tracked.emplace_back(info.id, i);
    // Typing somewhere else, or coming back to a field, starts a new step.
    connect(qApp, &QApplication::focusChanged, this, [this] { ++m_generation; });
}

std::optional<Value> UndoHistory::Shown(Ctl c, int i) const
{
    // An element whose widget isn't made yet has no shown value, so Changes skips it and Resync
    // leaves it unseen.
    if (!m_surface.MadeWidget(c, i))
        return std::nullopt;
    if (Info(c).kind == Kind::Picture)
        return m_surface.Left(c, i);
    return ValueOf(m_surface, c, i);
}

std::vector<UndoHistory::Change> UndoHistory::Changes()
{
    std::vector<Change> changes;
    for (const auto& [c, i] : m_tracked) {
        std::optional<Value> now = Shown(c, i);
        if (!now)
            continue;
        std::optional<Value>& seen = m_seen.At(c, i);
        // A page made since the last look showed its start-up values; a picture's place then is
        // its design's, where nothing moved it.
        if (!seen && Info(c).kind != Kind::Picture)
            seen = StartUpValue(c, i);
        // A picture seen for the first time only has its place stored and reports no change.
        if (seen && *seen != *now)
            changes.push_back({c, i, *seen, *now});
        seen = std::move(now);
    }
    return changes;
}

Events UndoHistory::Watch(Events events)
{
    auto watch = [this](std::function<void(Surface&, Ctl, int)> handler) {
        return [this, handler](Surface& ui, Ctl c, int i) {
            // Handlers that raise further events run nested; only the outermost one pushes, after
            // all of them finish, so their effects make one step.
            const bool outermost = m_depth == 0;
            ++m_depth;
            struct Leave
            {
                int& depth;
                ~Leave() { --depth; }
            } leave{m_depth};
            if (handler)
                handler(ui, c, i);
            // No step is pushed while Put is restoring values, or when recording reports false.
            if (outermost && m_quiet == 0 && m_recording())
                Push(c, i, Changes());
        };
    };
    events.textChanged = watch(std::move(events.textChanged));
    events.click = watch(std::move(events.click));
    return events;
}

void UndoHistory::Push(Ctl c, int i, std::vector<Change> changes, const std::string& name)
{
    if (!changes.empty())
        m_stack->push(new Step(*this, c, i, std::move(changes), name, m_generation));
}

void UndoHistory::Clear()
{
    m_stack->clear();
    Resync();
}

void UndoHistory::Resync()
{
    for (const auto& [c, i] : m_tracked)
        m_seen.At(c, i) = Shown(c, i);
    ++m_generation;
}

void UndoHistory::Record(const std::string& name, const std::function<void()>& change)
{
    // With the depth raised, events the change fires count as nested and push nothing, so this
    // call records everything as one named step.
    ++m_depth;
    struct Leave
    {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_depth};
    change();
    std::vector<Change> changes = Changes();
    if (changes.empty())
        return;
    const Ctl c = changes.front().ctl;
    const int i = changes.front().element;
    Push(c, i, std::move(changes), name);
}

void UndoHistory::Put(const std::vector<Change>& changes, bool after, Ctl c, int i)
{
    // Keeps any event the restoring raises from pushing a step of its own.
    ++m_quiet;
    struct Leave
    {
        int& quiet;
        ~Leave() { --quiet; }
    } leave{m_quiet};
    for (const Change& change : changes) {
        const Value& value = after ? change.after : change.before;
        m_surface.Restore(change.ctl, change.element, value);
        // Seen values follow the restored ones, so the next diff doesn't report the undo itself.
        m_seen.At(change.ctl, change.element) = value;
    }
    // Typing after an undo or redo starts a fresh step instead of merging into the one just put
    // back.
    ++m_generation;
    emit Restored(c, i);
}

}  // namespace valdane::ui::qt
