// Starts a program and waits, on X events rather than by looking again and again, until a window
// with a given title is mapped; then prints what the start cost. The watching takes no CPU from
// the program while it starts.
//
// Usage: valdane-window-waiter [--settle MS] TITLE PROGRAM [ARGUMENT...]
// The waiter becomes the program (same process id, so the caller can wait for it and end it); a
// watcher it leaves behind prints one line on the standard output: WINDOW WIDTHxHEIGHT WALL_MS
// CPU_MS, the CPU the program's process (all its threads, ended ones included) had used when its
// window was seen mapped; with --settle, MS milliseconds later also SETTLED_CPU_MS PEAK_KIB (the
// first paint and whatever follows it). The program's own standard output goes to the standard
// error. Nothing is printed when no such window comes within 20 seconds or the program ends first.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> Owned(T* reply)
{
    return Reply<T>(reply, &std::free);
}

double Milliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The CPU of the whole process, exact to the nanosecond, threads that have ended included.
double CpuMilliseconds(pid_t pid)
{
    clockid_t clock{};
    if (clock_getcpuclockid(pid, &clock) != 0)
        return -1;
    return Milliseconds(clock);
}

long PeakKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name)
{
    const auto reply = Owned(xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

struct Atoms
{
    xcb_atom_t netName;
    xcb_atom_t utf8;
};

std::string Title(xcb_connection_t* x, const Atoms& atoms, xcb_window_t window)
{
    for (const auto& [name, type] : {
             std::pair{atoms.netName,                atoms.utf8                 },
             std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}
    }) {
        const auto reply = Owned(xcb_get_property_reply(
            x, xcb_get_property(x, 0, window, name, type, 0, 1024), nullptr));
        if (reply && reply->type != XCB_ATOM_NONE)
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    }
    return {};
}

// The window with this title at or below `window`, a few levels down: a window manager puts the
// program's window inside a frame of its own.
std::optional<xcb_window_t> Find(xcb_connection_t* x, const Atoms& atoms, xcb_window_t window,
    const std::string& title, int depth)
{
    if (Title(x, atoms, window) == title)
        return window;
    if (depth == 0)
        return std::nullopt;
    const auto tree = Owned(xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int k = 0; k < xcb_query_tree_children_length(tree.get()); ++k)
        if (const auto found = Find(x, atoms, children[k], title, depth - 1))
            return found;
    return std::nullopt;
}

bool Viewable(xcb_connection_t* x, xcb_window_t window)
{
    const auto reply
        = Owned(xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

}  // namespace

int main(int argc, char** argv)
{
    int first = 1;
    long settleMs = -1;
    if (argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
        settleMs = std::atol(argv[2]);
        first = 3;
    }
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: %s [--settle MS] TITLE PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const std::string title = argv[first];

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "valdane-window-waiter: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const Atoms atoms{Atom(x, "_NET_WM_NAME"), Atom(x, "UTF8_STRING")};
    // Every window mapped on the root, so that the program's one is seen the moment it is mapped.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    Owned(xcb_request_check(
        x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask)));

    const double started = Milliseconds(CLOCK_MONOTONIC);
    const pid_t program = getpid();
    if (fork() != 0) {
        close(xcb_get_file_descriptor(x));
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[first + 1], argv + first + 1);
        std::perror(argv[first + 1]);
        return 127;
    }

    pollfd watch{xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        xcb_generic_event_t* raw = xcb_poll_for_event(x);
        if (!raw) {
            if (xcb_connection_has_error(x) || getppid() != program)
                break;
            const double left = started + 20000 - Milliseconds(CLOCK_MONOTONIC);
            // Wakes now and then to notice a program that ended without a window.
            if (left <= 0 || (poll(&watch, 1, 200) < 0 && errno != EINTR))
                break;
            continue;
        }
        const auto event = Owned(raw);
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        const auto window = Find(x, atoms, map->window, title, 2);
        if (!window || !Viewable(x, *window))
            continue;
        const double cpu = CpuMilliseconds(program);
        const double wall = Milliseconds(CLOCK_MONOTONIC) - started;
        const auto geometry
            = Owned(xcb_get_geometry_reply(x, xcb_get_geometry(x, *window), nullptr));
        std::printf("0x%x %dx%d %.1f %.1f", *window, geometry ? geometry->width : 0,
            geometry ? geometry->height : 0, wall, cpu);
        if (settleMs >= 0) {
            usleep(static_cast<useconds_t>(settleMs) * 1000);
            std::printf(" %.1f %ld", CpuMilliseconds(program), PeakKib(program));
        }
        std::printf("\n");
        xcb_disconnect(x);
        return 0;
    }
    std::fprintf(stderr, "valdane-window-waiter: no window titled '%s'\n", title.c_str());
    xcb_disconnect(x);
    return 1;
}
