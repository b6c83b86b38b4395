#include "settings/settings_path.h"

#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <unistd.h>

namespace {

std::optional<QString> chosenDirectory;

QString UserConfigDirectory()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + "/.config";
    return base + "/kiro-clock";
}

// A directory without any write bit counts as read-only for root too, as it does for the INI layer.
bool IsWritableDirectory(const QString &path)
{
    const QFileInfo info(path);
    const auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isDir() && (info.permissions() & anyWrite) &&
           ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// Run from where it was installed, even root's settings belong in a configuration directory.
bool IsInstallDirectory(const QString &path)
{
    return QFileInfo(path).canonicalFilePath() == QFileInfo(platform::location().InstallPath()).canonicalFilePath();
}

QString SettingsDirectory()
{
    if (!chosenDirectory) {
        const QString appPath = platform::location().AppPath();
        const bool besideProgram = IsWritableDirectory(appPath) && !IsInstallDirectory(appPath);
        chosenDirectory = besideProgram ? appPath : UserConfigDirectory();
    }
    return *chosenDirectory;
}

QString Join(const QString &directory, const QString &fileName)
{
    return directory.endsWith('/') ? directory + fileName : directory + '/' + fileName;
}

// A file in the directory whose name equals fileName without regard to letter case.
QString FindIgnoringCase(const QString &directory, const QString &fileName)
{
    const QString exact = Join(directory, fileName);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList names = QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return Join(directory, name);
    return exact;
}

}  // namespace

QString SettingsPathForWriting()
{
    return Join(SettingsDirectory(), platform::location().EXEName().toLower() + ".ini");
}

QString SettingsPathForReading()
{
    const QString written = SettingsPathForWriting();
    if (QFileInfo::exists(written))
        return written;
    return FindIgnoringCase(platform::location().AppPath(), platform::location().EXEName() + ".ini");
}

void ForgetSettingsDirectory() { chosenDirectory.reset(); }
