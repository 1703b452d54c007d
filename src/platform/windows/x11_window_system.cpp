// X11 top-level windows through xcb and xcb-ewmh. Requests for every window
// are sent before the first reply is read, so one enumeration costs about one
// round trip however many windows there are.
#include "platform/windows/x11_window_system.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::windows {

namespace {

// Sends the intern request and waits for its reply at once, so each call costs one round trip;
// only_if_exists is 0, so the server creates a name it does not know yet. With no reply the result
// is XCB_ATOM_NONE, and free on a null reply does nothing.
uint32_t InternAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const uint32_t atom = reply ? uint32_t(reply->atom) : uint32_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// A text property in the encoding its type names; other encodings (compound
// text) are read as Latin-1, which keeps their ASCII part.
QString PropertyText(xcb_get_property_reply_t* reply, uint32_t utf8Atom)
{
    // A null reply (the window has gone) or a 16- or 32-bit property gives an empty string, which
    // Describe takes as the cue to try the next title property.
    if (!reply || reply->format != 8)
        return {};
    const char* data = static_cast<const char*>(xcb_get_property_value(reply));
    const int length = xcb_get_property_value_length(reply);
    // Only a property whose stored type is the UTF8_STRING atom is decoded as UTF-8; a plain
    // STRING and any other type fall through to Latin-1.
    if (reply->type == utf8Atom)
        return QString::fromUtf8(data, length);
    return QString::fromLatin1(data, length);
}

// Describe compares this against the first 32-bit word of WM_STATE, the state field.
constexpr uint32_t IconicState = 3; // WM_STATE value of a minimised window (ICCCM)

// The cookies of the five requests sent for one window, kept so that every window's requests can
// go out before the first reply is waited on.
struct WindowRequests {
    uint32_t window = 0;
    xcb_get_window_attributes_cookie_t attributes{};
    xcb_get_property_cookie_t netName{};
    xcb_get_property_cookie_t name{};
    xcb_get_property_cookie_t wmState{};
    xcb_get_property_cookie_t netState{};
};

} // namespace

// Owns the xcb connection and the EWMH state. Connect returns early through this object's
// unique_ptr on each failure, so the destructor must cope with a half-built state: EWMH is wiped
// only once its atom replies were read.
struct X11WindowSystem::Connection {
    ~Connection()
    {
        if (ewmhReady)
            xcb_ewmh_connection_wipe(&ewmh);
        // xcb hands back a connection object even when connecting fails, so this also releases a
        // connection that is in an error state.
        if (connection)
            xcb_disconnect(connection);
    }
    xcb_connection_t* connection = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool ewmhReady = false;
    int screenNumber = 0;
    uint32_t root = 0;
    uint32_t wmStateAtom = 0;
    uint32_t wmProtocolsAtom = 0;
    uint32_t wmDeleteWindowAtom = 0;
};

std::unique_ptr<X11WindowSystem> X11WindowSystem::Connect(const QByteArray& displayName)
{
    auto x = std::make_unique<Connection>();
    // An empty name passes null, which makes xcb read $DISPLAY; xcb also writes the screen part of
    // the display name into screenNumber, e.g. ":0.1" gives 1.
    x->connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &x->screenNumber);
    if (!x->connection || xcb_connection_has_error(x->connection))
        return nullptr;
    // The EWMH atoms are requested together and their replies gathered in one step; on failure
    // ewmhReady stays false, so the destructor skips the wipe.
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(x->connection, &x->ewmh);
    x->ewmhReady = xcb_ewmh_init_atoms_replies(&x->ewmh, cookies, nullptr) != 0;
    if (!x->ewmhReady)
        return nullptr;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x->connection));
    // it.rem counts the screens still ahead; a screen number beyond the list ends the walk with
    // rem 0, and Connect then returns null.
    for (int i = 0; i < x->screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem)
        return nullptr;
    x->root = it.data->root;
    // Atoms outside the xcb-ewmh set are interned one by one; a failed lookup leaves XCB_ATOM_NONE
    // in the field.
    x->wmStateAtom = InternAtom(x->connection, "WM_STATE");
    x->wmProtocolsAtom = InternAtom(x->connection, "WM_PROTOCOLS");
    x->wmDeleteWindowAtom = InternAtom(x->connection, "WM_DELETE_WINDOW");
    // The constructor is private, so make_unique cannot reach it and the object is created with
    // new here.
    return std::unique_ptr<X11WindowSystem>(new X11WindowSystem(std::move(x)));
}

X11WindowSystem::X11WindowSystem(std::unique_ptr<Connection> connection)
    : x(std::move(connection))
{
}

X11WindowSystem::~X11WindowSystem() = default;

bool X11WindowSystem::HasWindowManager()
{
    xcb_window_t check = 0;
    // Reads _NET_SUPPORTING_WM_CHECK on the root window; without that property no window manager
    // is assumed. The whole check costs two round trips.
    if (!xcb_ewmh_get_supporting_wm_check_reply(
            &x->ewmh, xcb_ewmh_get_supporting_wm_check(&x->ewmh, x->root), &check, nullptr))
        return false;
    // The check window must point at itself, or the x->root property is a leftover
    // of a window manager that has gone.
    xcb_window_t self = 0;
    return xcb_ewmh_get_supporting_wm_check_reply(
               &x->ewmh, xcb_ewmh_get_supporting_wm_check(&x->ewmh, check), &self, nullptr)
        && self == check;
}

QList<uint32_t> X11WindowSystem::ListWindows()
{
    QList<uint32_t> windows;
    if (HasWindowManager()) {
        xcb_ewmh_get_windows_reply_t list;
        // The stacking list runs bottom to top; the mapping-order list oldest first.
        if (xcb_ewmh_get_client_list_stacking_reply(
                &x->ewmh, xcb_ewmh_get_client_list_stacking(&x->ewmh, x->screenNumber), &list, nullptr)
            || xcb_ewmh_get_client_list_reply(
                &x->ewmh, xcb_ewmh_get_client_list(&x->ewmh, x->screenNumber), &list, nullptr)) {
            // Both lists run bottom to top or oldest first, so reading them backwards gives the
            // topmost or newest window first: a stacking list [A, B, C] becomes [C, B, A]. The
            // plain client list is requested only when the stacking list fails, because || stops
            // early.
            for (uint32_t i = list.windows_len; i > 0; --i)
                windows.append(list.windows[i - 1]);
            xcb_ewmh_get_windows_reply_wipe(&list);
            return windows;
        }
    }
    // With no window manager, or when neither EWMH list can be read, the root window's children
    // are used. The X server returns them bottom to top, so they are reversed too. This list can
    // also hold unmapped helper windows.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x->connection, xcb_query_tree(x->connection, x->root), nullptr);
    if (!tree)
        return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = xcb_query_tree_children_length(tree); i > 0; --i)
        windows.append(children[i - 1]);
    free(tree);
    return windows;
}

QList<TopWindow> X11WindowSystem::TopLevelWindows()
{
    return Describe(ListWindows());
}

// Every request for every window is sent first and the replies are read afterwards in the same
// order, so the waits overlap instead of adding up.
QList<TopWindow> X11WindowSystem::Describe(const QList<uint32_t>& windows)
{
    std::vector<WindowRequests> requests;
    requests.reserve(size_t(windows.size()));
    for (uint32_t window : windows) {
        WindowRequests r;
        r.window = window;
        r.attributes = xcb_get_window_attributes(x->connection, window);
        // The length counts 32-bit units, so up to 16 KiB of title is read. Only _NET_WM_NAME
        // stored as UTF8_STRING matches this type filter.
        r.netName = xcb_get_property(x->connection, 0, window, x->ewmh._NET_WM_NAME, x->ewmh.UTF8_STRING, 0, 4096);
        r.name = xcb_get_property(x->connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
        // One unit is enough: only the first word of WM_STATE, the state, is needed.
        r.wmState = xcb_get_property(x->connection, 0, window, x->wmStateAtom, x->wmStateAtom, 0, 1);
        // Up to 64 state atoms are read; a window that lists more has the rest ignored.
        r.netState = xcb_get_property(x->connection, 0, window, x->ewmh._NET_WM_STATE, XCB_ATOM_ATOM, 0, 64);
        requests.push_back(r);
    }

    QList<TopWindow> result;
    result.reserve(windows.size());
    // Every cookie's reply is collected, also for windows that are gone, so xcb keeps no pending
    // reply behind.
    for (const WindowRequests& r : requests) {
        xcb_get_window_attributes_reply_t* attributes
            = xcb_get_window_attributes_reply(x->connection, r.attributes, nullptr);
        xcb_get_property_reply_t* netName = xcb_get_property_reply(x->connection, r.netName, nullptr);
        xcb_get_property_reply_t* name = xcb_get_property_reply(x->connection, r.name, nullptr);
        xcb_get_property_reply_t* wmState = xcb_get_property_reply(x->connection, r.wmState, nullptr);
        xcb_get_property_reply_t* netState = xcb_get_property_reply(x->connection, r.netState, nullptr);
        // A null attributes reply means the window no longer exists; that window is left out of
        // the result, but its other replies are still freed below.
        if (attributes) {
            TopWindow top;
            top.handle = r.window;
            top.title = PropertyText(netName, x->ewmh.UTF8_STRING);
            // Falls back to WM_NAME when _NET_WM_NAME is missing or empty.
            if (top.title.isEmpty())
                top.title = PropertyText(name, x->ewmh.UTF8_STRING);

            bool iconic = false;
            if (wmState && wmState->format == 32 && xcb_get_property_value_length(wmState) >= 4)
                iconic = *static_cast<const uint32_t*>(xcb_get_property_value(wmState)) == IconicState;
            if (netState && netState->format == 32) {
                const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(netState));
                // The length is in bytes, so dividing by 4 gives the number of 32-bit atoms.
                const int count = xcb_get_property_value_length(netState) / 4;
                for (int i = 0; i < count; ++i)
                    iconic = iconic || atoms[i] == x->ewmh._NET_WM_STATE_HIDDEN;
            }
            // An iconic window counts as visible even though it is usually unmapped. For example,
            // iconic and unmapped gives Visible|Minimize, mapped and normal gives Visible, and
            // unmapped but not iconic gives 0.
            if (attributes->map_state != XCB_MAP_STATE_UNMAPPED || iconic)
                top.style |= StyleVisible;
            if (iconic)
                top.style |= StyleMinimize;
            result.append(top);
        }
        free(attributes);
        free(netName);
        free(name);
        free(wmState);
        free(netState);
    }
    // Requests on windows that vanished leave errors in the event queue; Sync waits for the server
    // and drops them.
    Sync();
    return result;
}

uint32_t X11WindowSystem::Style(WindowHandle window)
{
    const QList<TopWindow> described = Describe({uint32_t(window)});
    // A window that is gone makes Describe return an empty list, hence 0, as the interface asks.
    return described.isEmpty() ? 0 : described.first().style;
}

void X11WindowSystem::ActivateThroughManager(uint32_t window)
{
    // The activation request goes to the root window as a client message, and only a window
    // manager acts on it, so without one nothing is sent.
    if (HasWindowManager())
        xcb_ewmh_request_change_active_window(
            &x->ewmh, x->screenNumber, window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME, XCB_NONE);
}

void X11WindowSystem::Restore(WindowHandle window)
{
    // Mapping an iconic window asks for the normal state (ICCCM); a window
    // manager also de-iconifies on activation.
    xcb_map_window(x->connection, uint32_t(window));
    ActivateThroughManager(uint32_t(window));
    Sync();
}

void X11WindowSystem::BringToFront(WindowHandle window)
{
    // The value list of the configure request holds just one word, the stack mode.
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_map_window(x->connection, uint32_t(window));
    xcb_configure_window(x->connection, uint32_t(window), XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // A window manager may redirect the restack request; the activation request that follows asks
    // it directly.
    ActivateThroughManager(uint32_t(window));
    Sync();
}

void X11WindowSystem::Close(WindowHandle window)
{
    const uint32_t target = uint32_t(window);
    bool takesDelete = false;
    xcb_get_property_reply_t* protocols = xcb_get_property_reply(
        x->connection, xcb_get_property(x->connection, 0, target, x->wmProtocolsAtom, XCB_ATOM_ATOM, 0, 64), nullptr);
    // A window that is gone gives a null reply, so takesDelete stays false and the window-manager
    // path is tried next.
    if (protocols && protocols->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(protocols));
        const int count = xcb_get_property_value_length(protocols) / 4;
        for (int i = 0; i < count; ++i)
            takesDelete = takesDelete || atoms[i] == x->wmDeleteWindowAtom;
    }
    free(protocols);

    if (takesDelete) {
        // The ICCCM close request: a WM_PROTOCOLS client message whose first data word is
        // WM_DELETE_WINDOW and whose second is the timestamp.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = x->wmProtocolsAtom;
        message.data.data32[0] = x->wmDeleteWindowAtom;
        message.data.data32[1] = XCB_CURRENT_TIME;
        // An empty event mask delivers the message to the client that created the window.
        xcb_send_event(x->connection, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    } else if (HasWindowManager()) {
        // The window manager knows how to end a client that takes no close request.
        xcb_ewmh_request_close_window(
            &x->ewmh, x->screenNumber, target, XCB_CURRENT_TIME, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    }
    // Without either, nothing is sent: ending another program's connection
    // outright would lose its unsaved work.
    Sync();
}

void X11WindowSystem::Repaint(WindowHandle window)
{
    // Clearing with exposures on makes the server send the owner Expose events
    // for the whole window, the X way of asking for a full repaint.
    xcb_clear_area(x->connection, 1, uint32_t(window), 0, 0, 0, 0);
    Sync();
}

void X11WindowSystem::Sync()
{
    // GetInputFocus is a cheap request that has a reply. Replies arrive in order, so once this one
    // is in, every earlier request has been handled. Every queued event is then dropped, errors
    // and anything else alike.
    free(xcb_get_input_focus_reply(x->connection, xcb_get_input_focus(x->connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(x->connection))
        free(event);
}

} // namespace platform::windows
