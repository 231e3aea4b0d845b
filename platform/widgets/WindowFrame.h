// The window manager's frame around a top-level window: how wide it is on
// each side, known before the window is first shown where the window
// system can tell it, so a window can be placed and sized by its outer edge.
#pragma once

#include <QMargins>
#include <QRect>
#include <optional>

class QWidget;

// FrameExtentsBeforeShow(window)
// Creates the window's native window if needed and asks for the frame it
// will get. On X11 the window manager is asked (_NET_REQUEST_FRAME_EXTENTS)
// and its answer (_NET_FRAME_EXTENTS) awaited for at most half a second;
// with no window manager running the frame is empty. Elsewhere it is what
// Qt already knows of the frame. nullopt when nobody can tell before the
// window is up: then the frame is known only once it is shown.
std::optional<QMargins> FrameExtentsBeforeShow(QWidget& window);

// WaitUntilPlaced(window, client)
// Waits, at most a second, until the window system shows the window's
// client area at client (screen coordinates): on X11 the window manager
// carries a move out some time after it was asked for. Elsewhere it
// returns at once.
void WaitUntilPlaced(const QWidget& window, const QRect& client);

// FrameExtentsOfShownWindow(window)
// The frame of a window that is up, as Qt knows it then; empty if none.
QMargins FrameExtentsOfShownWindow(const QWidget& window);

// For ScopedFrameUnknownBeforeShow (TestSeams.h) only: while false,
// FrameExtentsBeforeShow answers nullopt, as where nobody can tell.
void SetFrameKnownBeforeShow(bool known);
