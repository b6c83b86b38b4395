// The system's time zone changed while the clock runs (a new /etc/localtime, TZ unset) shows without
// a restart. The clock gets an /etc/localtime of the test's own, bound over the machine's in a
// private mount namespace: the machine's file is never touched.
#include "e2e/e2e_checks.h"

#include <QFile>
#include <QTemporaryDir>
#include <ctime>
#include <sys/stat.h>
#include <utime.h>

using namespace e2e;

namespace {

// Binds the file named first over /etc/localtime, then runs the rest of the command line.
const char *const kBindZone = "mount --bind \"$1\" /etc/localtime && shift && exec \"$@\"";

QStringList ZoneLauncher(const QString &zoneFile)
{
    return {"unshare", "--map-root-user", "--mount", "sh", "-c", kBindZone, "sh", zoneFile};
}

// Why a private /etc/localtime cannot be had here, or empty when it can.
QString WhyNoPrivateZone(const QString &zoneFile)
{
    if (!QFile::exists("/etc/localtime"))
        return "this machine has no /etc/localtime to bind a zone over";
    const CommandResult r =
        Run(ZoneLauncher(zoneFile).first(), ZoneLauncher(zoneFile).mid(1) + QStringList{"true"});
    if (!r.ok())
        return "no private mount namespace here (unshare --map-root-user --mount: " +
               QString::fromUtf8(r.err).trimmed() + ")";
    return {};
}

// The test's own reading of the local time follows `tz` while it lives.
class TestZone {
public:
    explicit TestZone(const char *tz) : previous(qgetenv("TZ")), had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    ~TestZone()
    {
        if (had)
            qputenv("TZ", previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray previous;
    bool had;
};

// Rewrites the zone file in place (the bind mount holds its inode) with another zone's data, and
// stamps it a minute on, so that the change is seen even within the second of the last reading.
bool RewriteZone(const QString &zoneFile, const QString &from)
{
    const QByteArray data = ReadFile(from);
    QFile file(zoneFile);
    if (data.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(data) != data.size())
        return false;
    file.close();
    struct stat before {};
    if (stat(zoneFile.toLocal8Bit().constData(), &before) != 0)
        return false;
    const utimbuf later{before.st_atime, before.st_mtime + 60};
    return utime(zoneFile.toLocal8Bit().constData(), &later) == 0;
}

const char *const kEastZone = "/usr/share/zoneinfo/Etc/GMT-3";  // three hours east of UTC
const char *const kWestZone = "/usr/share/zoneinfo/Etc/GMT+5";  // five hours west of it

class SystemTimeZone : public E2ETest {};

}  // namespace

TEST_F(SystemTimeZone, ANewOneShowsAtTheNextSecondWithoutARestart)
{
    if (!QFile::exists(kEastZone) || !QFile::exists(kWestZone))
        GTEST_SKIP() << "the zone files of package tzdata are not installed";
    QTemporaryDir zones;
    ASSERT_TRUE(zones.isValid());
    const QString zoneFile = zones.filePath("localtime");
    ASSERT_TRUE(QFile::copy(kEastZone, zoneFile));
    const QString why = WhyNoPrivateZone(zoneFile);
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    folder.setLauncher(ZoneLauncher(zoneFile));
    const auto clock = folder.launch(Audio::Dummy, [](QProcessEnvironment &env) { env.remove("TZ"); });
    ASSERT_FALSE(clock->window().isEmpty())
        << "no viewable 204 x 104 window appeared: " << clock->log().toStdString();
    std::string wrong;
    {
        const TestZone east("<+03>-3");
        ASSERT_GE(WaitForCurrentTime(*clock, 3000, &wrong), 0) << "not in the zone it started in: " << wrong;
    }
    ASSERT_TRUE(RewriteZone(zoneFile, kWestZone));
    const TestZone west("<-05>5");
    // A second for the next tick, one for the repaint and the read.
    EXPECT_GE(WaitForCurrentTime(*clock, 2500, &wrong), 0) << "the new zone was not seen: " << wrong;
}
