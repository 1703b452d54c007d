// first-map IDLE_MS PROGRAM [ARGUMENT...]: starts PROGRAM on the current X display and
// prints, on one line, the milliseconds from the start until its first top-level
// window is mapped (the map event itself, not a poll), the milliseconds until its
// main window is mapped (the first of the windows still up once no window has
// come or gone for IDLE_MS), then its resident and proportional set sizes in KiB
// at that point, then the main window's width and height in pixels (its own,
// without the frame a window manager puts around it); the program is then
// ended. With FIRST_MAP_DRAWN=RRGGBB in the environment it also prints, last,
// the milliseconds until a fifth of the first window's pixels have that colour
// (a page drawn in it; -1 when that never came before the idle end). Start-up
// bench of tools/bench/startup-bench.sh.
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Rss and Pss of a process, in KiB, from /proc/PID/smaps_rollup.
bool ReadMemory(pid_t pid, long& rssKb, long& pssKb)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    rssKb = pssKb = -1;
    while (std::getline(rollup, line)) {
        long value = 0;
        if (std::sscanf(line.c_str(), "Rss: %ld kB", &value) == 1)
            rssKb = value;
        else if (std::sscanf(line.c_str(), "Pss: %ld kB", &value) == 1)
            pssKb = value;
    }
    return rssKb >= 0 && pssKb >= 0;
}

// The size of a top-level window: a window manager maps a frame of its own
// with the program's window inside it, the largest of the frame's children.
void WindowSize(xcb_connection_t* connection, xcb_window_t window, int& width, int& height)
{
    width = height = -1;
    auto sizeOf = [&](xcb_window_t w, int& wOut, int& hOut) {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, w), nullptr);
        wOut = geometry ? geometry->width : -1;
        hOut = geometry ? geometry->height : -1;
        free(geometry);
    };
    sizeOf(window, width, height);
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    long largest = -1;
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        int w = -1, h = -1;
        sizeOf(children[i], w, h);
        if (long(w) * h > largest) {
            largest = long(w) * h;
            width = w;
            height = h;
        }
    }
    free(tree);
}

// Whether at least a fifth of the window's pixels, as the screen shows them, are of that colour.
bool DrawnIn(xcb_connection_t* connection, xcb_window_t window, uint32_t colour)
{
    int width = -1, height = -1;
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (geometry) {
        width = geometry->width;
        height = geometry->height;
    }
    free(geometry);
    if (width <= 0 || height <= 0)
        return false;
    xcb_get_image_reply_t* image = xcb_get_image_reply(connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(width), uint16_t(height), ~0u),
        nullptr);
    if (!image)
        return false;
    long same = 0;
    // Depth 24 in 32-bit pixels, as Xvfb's screens hold them.
    const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
    const int count = xcb_get_image_data_length(image) / 4;
    for (int i = 0; i < count; ++i)
        same += (pixels[i] & 0xffffff) == colour ? 1 : 0;
    free(image);
    return same * 5 >= long(width) * height;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: first-map IDLE_MS PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const int idleMs = std::atoi(argv[1]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("first-map: no X display\n", stderr);
        return 1;
    }
    // Every window mapped as a child of the root (a top-level window, or the
    // frame a window manager puts around one) reports to us.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    // A round trip: the mask is in force before the program starts.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "first-map: cannot start %s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    auto sinceStart = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    // Each top-level window (or its frame) with the time it was first mapped, and
    // those mapped now. The first is the first window; the main window is the
    // first mapped of those still up once nothing has been mapped or unmapped for
    // IDLE_MS (a splash is gone by then). Memory is read at that point.
    const char* drawnColour = std::getenv("FIRST_MAP_DRAWN");
    const uint32_t colour = drawnColour ? uint32_t(std::strtoul(drawnColour, nullptr, 16)) : 0;
    xcb_window_t firstWindow = 0;
    double drawnMs = -1;
    std::map<xcb_window_t, double> firstMapped;
    std::set<xcb_window_t> mapped;
    double firstMs = -1;
    double lastChange = -1;
    const int fd = xcb_get_file_descriptor(connection);
    while (firstMs < 0 || sinceStart() - lastChange < idleMs) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const double now = sinceStart();
            switch (event->response_type & 0x7f) {
            case XCB_MAP_NOTIFY: {
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                firstMapped.emplace(window, now);
                mapped.insert(window);
                if (firstMs < 0) {
                    firstMs = now;
                    firstWindow = window;
                }
                lastChange = now;
                break;
            }
            case XCB_UNMAP_NOTIFY:
                if (mapped.erase(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window))
                    lastChange = now;
                break;
            case XCB_DESTROY_NOTIFY:
                if (mapped.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window))
                    lastChange = now;
                break;
            default:
                break;
            }
            free(event);
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fputs("first-map: the program ended before it was idle\n", stderr);
            return 1;
        }
        if (drawnColour && firstWindow && drawnMs < 0 && DrawnIn(connection, firstWindow, colour))
            drawnMs = sinceStart();
        pollfd wait = { fd, POLLIN, 0 };
        poll(&wait, 1, drawnColour && drawnMs < 0 ? 10 : 50);
        if (sinceStart() > 60000) {
            std::fputs("first-map: no window, or no quiet, within 60 s\n", stderr);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return 1;
        }
    }
    double mainMs = -1;
    xcb_window_t mainWindow = 0;
    for (xcb_window_t window : mapped) {
        const double at = firstMapped[window];
        if (mainMs < 0 || at < mainMs) {
            mainMs = at;
            mainWindow = window;
        }
    }
    int width = -1, height = -1;
    if (mainWindow)
        WindowSize(connection, mainWindow, width, height);
    long rssKb = -1, pssKb = -1;
    ReadMemory(pid, rssKb, pssKb);
    kill(pid, SIGTERM);
    for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);
    if (drawnColour)
        std::printf("%.1f %.1f %ld %ld %d %d %.1f\n", firstMs, mainMs, rssKb, pssKb, width, height, drawnMs);
    else
        std::printf("%.1f %.1f %ld %ld %d %d\n", firstMs, mainMs, rssKb, pssKb, width, height);
    return 0;
}
