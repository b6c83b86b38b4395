#include "support/private_bus.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

namespace {

// Anyone on the bus may own any name and call anything; no service is started on demand.
const char *const kConfig =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

void StopProcess(QProcess &process);

// Buffered lines are read before the state is checked, so a line printed just before the process
// exits still counts. Lines ahead of the match are consumed. Output is trimmed before comparing,
// so `line` must have no spaces at its ends.
bool WaitForLine(QProcess &process, const QString &line, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        while (process.canReadLine())
            if (QString::fromUtf8(process.readLine()).trimmed() == line)
                return true;
        if (process.state() == QProcess::NotRunning)
            return false;
        // The time left may have dropped to 0 since the loop's test; at least 1 ms is always
        // waited.
        process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return false;
}

PrivateBus::PrivateBus()
{
    if (!temporary.isValid()) {
        problem = "cannot make a temporary folder";
        return;
    }
    const QString config = temporary.filePath("bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(QString(kConfig).arg(temporary.path()).toUtf8()) < 0) {
        problem = "cannot write " + config;
        return;
    }
    // Closing flushes the configuration to disk before the daemon reads it.
    file.close();
    daemonProcess.setProcessChannelMode(QProcess::SeparateChannels);
    daemonProcess.setStandardErrorFile(QProcess::nullDevice());
    // --nofork keeps the daemon as the direct child, so StopProcess reaches it; the address goes
    // to descriptor 1, the output read below.
    daemonProcess.start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address=1"});
    if (!daemonProcess.waitForStarted(5000)) {
        problem = "cannot start dbus-daemon (package dbus-daemon)";
        return;
    }
    QDeadlineTimer deadline(10000);
    // Ends on a full line, after 10 s, or when the daemon exits; in the last two cases the line
    // may be empty, which is reported below.
    while (!daemonProcess.canReadLine() && !deadline.hasExpired() &&
           daemonProcess.state() == QProcess::Running)
        daemonProcess.waitForReadyRead(100);
    const QString line = QString::fromUtf8(daemonProcess.readLine()).trimmed();
    if (line.isEmpty()) {
        problem = "dbus-daemon printed no address";
        return;
    }
    busAddress = line;
}

// The daemon is stopped in the body, before the members go and the temporary folder with its
// socket is removed.
PrivateBus::~PrivateBus() { StopProcess(daemonProcess); }

bool PrivateBus::startService(QProcess &process, const QString &program, const QStringList &args,
                              const QString &readyLine, int timeoutMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    process.setProcessEnvironment(env);
    // Errors show up in the test's own output, while standard output stays readable for
    // WaitForLine.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    if (!process.waitForStarted(5000)) {
        problem = "cannot start " + program;
        return false;
    }
    // On failure here the process may still be running.
    if (!WaitForLine(process, readyLine, timeoutMs)) {
        problem = program + " did not get ready";
        return false;
    }
    return true;
}

bool PrivateBus::startAccessibilityBus(QProcess &launcher)
{
    QString program;
    for (const char *path : {"/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"})
        if (QFileInfo(path).isExecutable())
            program = path;
    if (program.isEmpty()) {
        problem = "at-spi-bus-launcher not found (package at-spi2-core)";
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    env.insert("XDG_RUNTIME_DIR", temporary.path());
    // The status starts off whatever the desktop's settings on this machine say.
    env.insert("GSETTINGS_BACKEND", "memory");
    launcher.setProcessEnvironment(env);
    launcher.setStandardOutputFile(QProcess::nullDevice());
    launcher.setStandardErrorFile(QProcess::nullDevice());
    launcher.start(program, {});
    if (!launcher.waitForStarted(5000)) {
        problem = "cannot start " + program;
        return false;
    }
    return true;
}

void StopProcess(QProcess &process)
{
    // Also covers a process that was never started, as when the constructor gave up early.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        // Waits again after the kill so that the process is finished before its QProcess is
        // destroyed.
        process.waitForFinished(3000);
    }
}
