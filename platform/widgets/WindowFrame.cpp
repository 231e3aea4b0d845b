// Frame extents through the window manager's own answer on X11 (xcb, the
// connection Qt already has), else through Qt. The X11 exchange: a client
// message to the root window names our unmapped window; a window manager
// that lists _NET_REQUEST_FRAME_EXTENTS in _NET_SUPPORTED then writes the
// frame it would draw into the window's _NET_FRAME_EXTENTS property.
#include "platform/widgets/WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef ZERDALI_HAVE_XCB
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>
#endif

#ifdef ZERDALI_HAVE_XCB
namespace {

struct FreeDeleter {
  void operator()(void* reply) const noexcept { std::free(reply); }
};
template <class Reply>
using XcbReply = std::unique_ptr<Reply, FreeDeleter>;

// How long, and how often, to look for the window manager's answer.
constexpr int AnswerPolls = 100;
constexpr std::chrono::milliseconds PollInterval{5};
// More atoms than any window manager lists in _NET_SUPPORTED.
constexpr std::uint32_t MaxSupportedAtoms = 4096;

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit items of a property, at most maxItems of them; empty if unset.
std::vector<std::uint32_t> Property32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                      xcb_atom_t type, std::uint32_t maxItems) {
  const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, maxItems);
  const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
  if (!reply || reply->format != 32 || reply->type != type) return {};
  const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::vector<std::uint32_t>(items, items + std::max(count, 0));
}

// A window manager holds the root window's substructure redirection.
bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t root) {
  const XcbReply<xcb_get_window_attributes_reply_t> reply(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr));
  return reply && (reply->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
}

std::optional<QMargins> AskX11WindowManager(xcb_connection_t* connection, xcb_window_t window) {
  const XcbReply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
  if (!tree) return std::nullopt;
  const xcb_window_t root = tree->root;
  if (!WindowManagerRuns(connection, root)) return QMargins();

  const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
  const std::vector<std::uint32_t> supported =
      Property32(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, MaxSupportedAtoms);
  if (request == XCB_ATOM_NONE || std::find(supported.begin(), supported.end(), request) == supported.end()) {
    return std::nullopt;
  }

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = request;
  xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);

  for (int poll = 0; poll < AnswerPolls; ++poll) {
    // left, right, top, bottom
    const std::vector<std::uint32_t> sides = Property32(connection, window, extents, XCB_ATOM_CARDINAL, 4);
    if (sides.size() == 4) {
      return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                      static_cast<int>(sides[3]));
    }
    std::this_thread::sleep_for(PollInterval);
  }
  return std::nullopt;
}

// The client area where the X server has it now, in screen coordinates.
QRect ClientOnScreen(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root) {
  const XcbReply<xcb_translate_coordinates_reply_t> corner(xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
  const XcbReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
  if (!corner || !geometry) return QRect();
  return QRect(corner->dst_x, corner->dst_y, geometry->width, geometry->height);
}

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace
#endif

void WaitUntilPlaced(const QWidget& window, const QRect& client) {
#ifdef ZERDALI_HAVE_XCB
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const XcbReply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr));
  if (!tree) return;
  for (int poll = 0; poll < 2 * AnswerPolls; ++poll) {
    if (ClientOnScreen(connection, id, tree->root) == client) return;
    std::this_thread::sleep_for(PollInterval);
  }
#else
  (void)window;
  (void)client;
#endif
}

namespace {
bool frameKnownBeforeShow = true;
}  // namespace

void SetFrameKnownBeforeShow(bool known) { frameKnownBeforeShow = known; }

std::optional<QMargins> FrameExtentsBeforeShow(QWidget& window) {
  const WId id = window.winId();
  if (!frameKnownBeforeShow) return std::nullopt;
#ifdef ZERDALI_HAVE_XCB
  if (xcb_connection_t* connection = X11Connection()) {
    return AskX11WindowManager(connection, static_cast<xcb_window_t>(id));
  }
#else
  (void)id;
#endif
  // Platforms that draw the frame themselves (offscreen, for one) know it
  // as soon as the native window exists.
  const QMargins known = window.windowHandle() != nullptr ? window.windowHandle()->frameMargins() : QMargins();
  if (!known.isNull()) return known;
  return std::nullopt;
}

QMargins FrameExtentsOfShownWindow(const QWidget& window) {
  return window.windowHandle() != nullptr ? window.windowHandle()->frameMargins() : QMargins();
}
