// Starts a program and reports, from the X server's side, when its top-level windows with the given
// titles are first mapped. The program needs no hooks of its own: the watcher subscribes to the root
// window's structure events before the program starts, so no map can be missed. It expects no window
// manager (the bench runs its own X server): top-level windows are then the root's own children.
//
//   bench_window_watch --title TITLE [--title TITLE...] -- PROGRAM [ARGUMENT...]
//
// Lines on standard output:
//   pid <pid>                  the program was started
//   shown <ms> <title>         a window with that title became viewable, <ms> after the start
//   all-shown                  every title was seen; the watcher stops listening to the display
//   exited <code>              the program ended (a signal as 128 + its number)
// The watcher stays the program's parent until it ends; SIGTERM or SIGINT to the watcher ends the
// program (SIGTERM, then SIGKILL after a grace period) and then the watcher.

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int kGraceMs = 5000;

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

struct Options {
    std::vector<std::string> titles;
    std::vector<char *> command;
};

bool parseOptions(int argc, char **argv, Options &options)
{
    int i = 1;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        if (std::strcmp(argv[i], "--title") == 0 && i + 1 < argc) {
            options.titles.emplace_back(argv[++i]);
            continue;
        }
        return false;
    }
    for (; i < argc; ++i)
        options.command.push_back(argv[i]);
    options.command.push_back(nullptr);
    return !options.titles.empty() && options.command.size() > 1;
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The root window's view of the top-level windows: which are mapped and what they are called.
class Display {
public:
    bool open()
    {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection))
            return false;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        m_root = screens.data->root;
        m_netWmName = internAtom(m_connection, "_NET_WM_NAME");
        m_utf8String = internAtom(m_connection, "UTF8_STRING");
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_void_cookie_t cookie = xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        // Checked and waited for: the subscription is in force before the program starts.
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(m_connection, cookie),
                                                                         &std::free);
        return !error;
    }

    void close()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_connection = nullptr;
    }

    int fd() const { return m_connection ? xcb_get_file_descriptor(m_connection) : -1; }
    bool broken() const { return m_connection && xcb_connection_has_error(m_connection); }

    // Calls shown(title) for every window that became viewable or, viewable, got a new title.
    template <class Shown>
    void drain(Shown shown)
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            handle(event, shown);
            std::free(event);
        }
        xcb_flush(m_connection);
    }

private:
    template <class Shown>
    void handle(xcb_generic_event_t *event, Shown &shown)
    {
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (created->parent != m_root)
                break;
            // A title may also be given after the window is shown.
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(m_connection, created->window, XCB_CW_EVENT_MASK, &mask);
            break;
        }
        case XCB_MAP_NOTIFY: {
            auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (mapped->event != m_root)
                break;
            m_mapped.insert(mapped->window);
            shown(title(mapped->window));
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            auto *unmapped = reinterpret_cast<xcb_unmap_notify_event_t *>(event);
            if (unmapped->event == m_root)
                m_mapped.erase(unmapped->window);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            m_mapped.erase(reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window);
            break;
        case XCB_PROPERTY_NOTIFY: {
            auto *changed = reinterpret_cast<xcb_property_notify_event_t *>(event);
            if ((changed->atom == m_netWmName || changed->atom == XCB_ATOM_WM_NAME) && m_mapped.count(changed->window))
                shown(title(changed->window));
            break;
        }
        default:
            break;
        }
    }

    // _NET_WM_NAME (UTF-8) when the window has one, WM_NAME otherwise; "" for a window gone meanwhile.
    std::string title(xcb_window_t window)
    {
        std::string text = property(window, m_netWmName, m_utf8String);
        return text.empty() ? property(window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY) : text;
    }

    std::string property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
    {
        if (name == XCB_ATOM_NONE)
            return {};
        xcb_get_property_cookie_t cookie = xcb_get_property(m_connection, 0, window, name, type, 0, 1024);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply || reply->format != 8)
            return {};
        return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                           std::size_t(xcb_get_property_value_length(reply.get())));
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_netWmName = XCB_ATOM_NONE;
    xcb_atom_t m_utf8String = XCB_ATOM_NONE;
    std::set<xcb_window_t> m_mapped;
};

int exitCode(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Ends the program: politely first, then for good.
int endProgram(pid_t child)
{
    kill(child, SIGTERM);
    const double deadline = nowMs() + kGraceMs;
    int status = 0;
    while (nowMs() < deadline) {
        if (waitpid(child, &status, WNOHANG) == child)
            return status;
        usleep(20000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s --title TITLE [--title TITLE...] -- PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    Display display;
    if (!display.open()) {
        std::fprintf(stderr, "window_watch: cannot watch the display \"%s\"\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 2;
    }

    // The signals arrive through a descriptor, beside the display's; the program gets them unblocked.
    sigset_t handled;
    sigemptyset(&handled);
    sigaddset(&handled, SIGCHLD);
    sigaddset(&handled, SIGTERM);
    sigaddset(&handled, SIGINT);
    sigprocmask(SIG_BLOCK, &handled, nullptr);
    const int signals = signalfd(-1, &handled, SFD_CLOEXEC);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const double started = nowMs();
    const int spawned = posix_spawnp(&child, options.command[0], nullptr, &attributes, options.command.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        std::fprintf(stderr, "window_watch: cannot start %s: %s\n", options.command[0], std::strerror(spawned));
        return 2;
    }
    std::printf("pid %d\n", int(child));
    std::fflush(stdout);

    std::set<std::string> waiting(options.titles.begin(), options.titles.end());
    const auto shown = [&](const std::string &title) {
        if (waiting.erase(title) == 0)
            return;
        std::printf("shown %.1f %s\n", nowMs() - started, title.c_str());
        if (waiting.empty())
            std::printf("all-shown\n");
        std::fflush(stdout);
    };

    for (;;) {
        if (waiting.empty())
            display.close();
        pollfd fds[2] = {{signals, POLLIN, 0}, {display.fd(), POLLIN, 0}};
        const nfds_t count = display.fd() >= 0 ? 2 : 1;
        if (poll(fds, count, -1) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            if (read(signals, &info, sizeof info) != ssize_t(sizeof info))
                continue;
            if (info.ssi_signo == SIGCHLD) {
                int status = 0;
                if (waitpid(child, &status, WNOHANG) != child)
                    continue;
                std::printf("exited %d\n", exitCode(status));
                std::fflush(stdout);
                return waiting.empty() ? 0 : 1;
            }
            const int status = endProgram(child);
            std::printf("exited %d\n", exitCode(status));
            std::fflush(stdout);
            return 0;
        }
        if (count == 2 && fds[1].revents) {
            if (display.broken()) {
                std::fprintf(stderr, "window_watch: the display closed the connection\n");
                display.close();
                continue;
            }
            display.drain(shown);
        }
    }
    endProgram(child);
    return 1;
}
