#pragma once
// A session bus of the test's own (a dbus-daemon on a socket in a temporary folder), so that no test
// talks to the desktop's bus or starts any service the machine has installed.
#include "support/short_temp.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool ok() const { return !busAddress.isEmpty(); }
    QString error() const { return problem; }
    QString address() const { return busAddress; }  // for DBUS_SESSION_BUS_ADDRESS
    QString folder() const { return temporary.path(); }
    qint64 daemonPid() const { return daemonProcess.processId(); }  // to stop it (SIGSTOP) and go on

    // Starts `program` with this bus as its session bus and waits (at most timeoutMs) for it to print
    // the line `readyLine`; false, with error() set, if it does not.
    bool startService(QProcess &process, const QString &program, const QStringList &args,
                      const QString &readyLine, int timeoutMs = 10000);
    // Starts the accessibility bus launcher (at-spi2-core) on this bus, its own bus's socket in this
    // bus's folder; it owns org.a11y.Bus a moment later. False, with error() set, if it cannot start.
    bool startAccessibilityBus(QProcess &launcher);

private:
    QTemporaryDir temporary{support::ShortTempRoot() + QStringLiteral("/kiro-bus-XXXXXX")};
    QProcess daemonProcess;
    QString busAddress;
    QString problem;
};

// Waits for a line on the process's standard output; false when none came in time.
bool WaitForLine(QProcess &process, const QString &line, int timeoutMs);
// Terminates the process, and kills it if it does not end within 3 s.
void StopProcess(QProcess &process);
