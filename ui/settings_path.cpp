#include "ui/settings_path.h"

#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <unistd.h>

namespace {

struct SettingsFiles {
    QString written;  // every write goes here
    QString start;    // the start values come from here until the written file exists
};

std::optional<SettingsFiles> chosenFiles;

QString Join(const QString &directory, const QString &fileName)
{
    return directory.endsWith('/') ? directory + fileName : directory + '/' + fileName;
}

QString UserConfigDirectory()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + "/.config";
    return base + "/kiro-clock";
}

QString &DefaultSystemFolder()
{
    static QString folder = QStringLiteral("/etc/xdg");
    return folder;
}

// In order of preference; relative entries do not count.
QStringList SystemConfigDirectories()
{
    QStringList directories;
    const QStringList listed = qEnvironmentVariable("XDG_CONFIG_DIRS").split(':', Qt::SkipEmptyParts);
    for (const QString &directory : listed)
        if (QDir::isAbsolutePath(directory))
            directories << directory;
    return directories.isEmpty() ? QStringList{DefaultSystemFolder()} : directories;
}

// The settings an administrator gives every user of an installed program; empty when there are none.
QString SystemStartFile(const QString &fileName)
{
    for (const QString &directory : SystemConfigDirectories()) {
        const QString path = Join(directory, "kiro-clock/" + fileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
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
    return QFileInfo(path).canonicalFilePath() ==
           QFileInfo(platform::location().installFolder()).canonicalFilePath();
}

// The program's file beside it, in whatever letter case it was named; the lower-case name when
// there is none yet.
QString FileBesideProgram(const QString &directory, const QString &exeName)
{
    const QString lowerCase = Join(directory, exeName.toLower() + ".ini");
    const QString asReported = Join(directory, exeName + ".ini");
    if (QFileInfo::exists(lowerCase))
        return lowerCase;
    if (QFileInfo::exists(asReported))
        return asReported;
    const QStringList names =
        QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names)
        if (name.compare(exeName + ".ini", Qt::CaseInsensitive) == 0)
            return Join(directory, name);
    return lowerCase;
}

SettingsFiles ChooseFiles()
{
    const QString appPath = platform::location().programFolder();
    const QString exeName = platform::location().programName();
    const bool installed = IsInstallDirectory(appPath);
    if (!installed && IsWritableDirectory(appPath)) {
        const QString beside = FileBesideProgram(appPath, exeName);
        return {beside, beside};
    }
    const QString user = Join(UserConfigDirectory(), exeName.toLower() + ".ini");
    if (QFileInfo::exists(user))
        return {user, user};
    const QString start =
        installed ? SystemStartFile(exeName.toLower() + ".ini") : FileBesideProgram(appPath, exeName);
    return {user, start.isEmpty() ? user : start};
}

const SettingsFiles &ChosenFiles()
{
    if (!chosenFiles)
        chosenFiles = ChooseFiles();
    return *chosenFiles;
}

}  // namespace

QString SettingsPathForWriting() { return ChosenFiles().written; }

QString SettingsPathForReading()
{
    const SettingsFiles &files = ChosenFiles();
    return QFileInfo::exists(files.written) ? files.written : files.start;
}

bool CarryOverStartFile()
{
    const SettingsFiles &files = ChosenFiles();
    return files.start == files.written || platform::profile().copyFile(files.start, files.written);
}

void ForgetSettingsDirectory() { chosenFiles.reset(); }

void SetDefaultSystemConfigFolder(const QString &folder) { DefaultSystemFolder() = folder; }

QString DefaultSystemConfigFolder() { return DefaultSystemFolder(); }
