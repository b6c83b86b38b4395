#include "profile/settings_files.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

namespace {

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

// In order of preference; relative entries do not count.
QStringList SystemConfigDirectories(const QString &defaultFolder)
{
    QStringList directories;
    const QStringList listed = qEnvironmentVariable("XDG_CONFIG_DIRS").split(':', Qt::SkipEmptyParts);
    for (const QString &directory : listed)
        if (QDir::isAbsolutePath(directory))
            directories << directory;
    return directories.isEmpty() ? QStringList{defaultFolder} : directories;
}

// The settings an administrator gives every user of an installed program; empty when there are none.
QString SystemStartFile(const QString &fileName, const QString &defaultFolder)
{
    for (const QString &directory : SystemConfigDirectories(defaultFolder)) {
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
bool IsInstallDirectory(const QString &path, const QString &installFolder)
{
    return QFileInfo(path).canonicalFilePath() == QFileInfo(installFolder).canonicalFilePath();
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

}  // namespace

SettingsFiles::SettingsFiles(const Program &program, const QString &defaultSystemFolder)
{
    const bool installed = IsInstallDirectory(program.folder, program.installFolder);
    if (!installed && IsWritableDirectory(program.folder)) {
        written = start = FileBesideProgram(program.folder, program.name);
        return;
    }
    written = Join(UserConfigDirectory(), program.name.toLower() + ".ini");
    if (QFileInfo::exists(written)) {
        start = written;
        return;
    }
    start = installed ? SystemStartFile(program.name.toLower() + ".ini", defaultSystemFolder)
                      : FileBesideProgram(program.folder, program.name);
    if (start.isEmpty())
        start = written;
}

QString SettingsFiles::pathForReading() const { return QFileInfo::exists(written) ? written : start; }

bool SettingsFiles::carryOverStartFile(ini::Profile &profile) const
{
    return start == written || profile.copyFile(start, written);
}
