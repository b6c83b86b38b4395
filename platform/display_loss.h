#pragma once
// A display that cannot be reached, or goes away, while the clock starts or runs: one line of the
// clock's own and status 1, never Qt's abort and its core.

#include <xcb/xcb.h>

namespace platform {

// The clock's one line about an X display it cannot reach.
void PrintDisplayUnreachable();
// Before the application object: Qt's fatal message when its own connection fails, and its warning
// when the connection breaks later, give way to PrintDisplayUnreachable. Messages Qt prints while
// the application object is made are held back until it stands, so that a failed start prints one
// line. `check` is the connection that found the display; it is kept open until the application
// has its own, so that its close does not make a server with no other client reset under us.
void WatchForALostDisplay(xcb_connection_t *check);

}  // namespace platform
