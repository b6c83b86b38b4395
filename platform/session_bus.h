#pragma once
// Whether a session bus answers, asked without libdbus, whose own connect has no deadline.
#include <QByteArray>
#include <chrono>

namespace platform {

// True when the bus at `address` (a D-Bus address, as in DBUS_SESSION_BUS_ADDRESS) takes the
// connection but does not answer the first line of the handshake within `allowance`. A bus that
// answers, refuses or cannot be reached is not silent: libdbus finds that out at once itself. Any
// transport but a Unix socket is left to libdbus. Reads no environment: safe on any thread.
bool SessionBusSilent(const QByteArray &address, std::chrono::milliseconds allowance);

// How long a bus may take to answer the handshake before the clock goes on without it.
constexpr std::chrono::milliseconds kBusAllowance{500};

// Before the application object, once the bus is chosen: asks it off the main thread, while the
// start goes on. DropSilentSessionBus() takes the answer, waiting kBusAllowance at most, and
// replaces a silent bus by one that fails at once, saying so in one line.
void ProbeSessionBus();
void DropSilentSessionBus();

}  // namespace platform
