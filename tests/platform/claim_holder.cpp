// A stand-in for the clock, for the tests of what each end leaves behind:
//   claim_holder SETTINGS [window]
// It claims SETTINGS as the clock does and prints the claim ("ours", "handed over", "holder
// silent"), then "later start" for each later start. While it holds the file, "end" on standard
// input ends it the way EXIT and a close do, and the end signals end it as they end the clock: at
// once, or with "window" as once the window is up.
#include "platform/platform.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const char *Name(platform::SingleInstance::Claim claim)
{
    switch (claim) {
    case platform::SingleInstance::Claim::Ours: return "ours";
    case platform::SingleInstance::Claim::HandedOver: return "handed over";
    case platform::SingleInstance::Claim::HolderSilent: break;
    }
    return "holder silent";
}

void Say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    platform::WatchEndSignals();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QGuiApplication app(argc, argv);
    const platform::SingleInstance::Claim claim = platform::singleInstance().claimSettingsFile(
        QString::fromLocal8Bit(argv[1]), [] { Say("later start"); });
    Say(Name(claim));
    if (claim != platform::SingleInstance::Claim::Ours)
        return 0;
    if (argc > 2 && std::strcmp(argv[2], "window") == 0)
        platform::EndSignalsLikeAClose();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[16] = {};
        if (::read(STDIN_FILENO, line, sizeof line - 1) <= 0 || std::strncmp(line, "end", 3) == 0)
            platform::programEnd().end();
    });
    return app.exec();
}
