#pragma once
// The program's folder: a temporary folder holding a private copy of the program and, when the
// build has them, its sounds; the settings file the program writes there; the sound files and the
// audio recording read back as samples.
#include <QByteArray>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace e2e {

class RunningProgram;

using Ini = QMap<QString, QMap<QString, QString>>;  // section -> key -> value

// Where the program's sound goes: nowhere, or into the folder's recording (audioPath()).
enum class Audio { Dummy, Disk };
// A start that hands over to a clock already running shows no window of its own.
enum class Expect { Window, NoWindow };
// Changes the environment a copy starts in. By default it has no session bus, so that no test
// talks to the desktop's; a test that wants one gives its own.
using EnvEdit = std::function<void(QProcessEnvironment &)>;

class ProgramFolder {
public:
    ProgramFolder();
    bool ready() const { return problem.isEmpty(); }
    QString error() const { return problem; }
    QString path() const { return temporary.path(); }
    QString file(const QString &name) const { return temporary.filePath(name); }
    QString iniPath() const { return file("kiro-clock.ini"); }
    QString audioPath() const { return file("audio.raw"); }
    bool hasSound(const QString &name) const;
    Ini readIni() const;
    QByteArray iniBytes() const;
    // Where the copy meets other clocks ($XDG_RUNTIME_DIR): its own folder, unless a test shares one.
    QString runtimeDir() const { return sharedRuntimeDir.isEmpty() ? path() : sharedRuntimeDir; }
    void setRuntimeDir(const QString &shared) { sharedRuntimeDir = shared; }
    // The command line the copies get after the program's name; none unless a test gives one.
    QStringList arguments() const { return programArguments; }
    void setArguments(const QStringList &given) { programArguments = given; }
    // A command the copies are started through, the program's path and arguments after it (a shell
    // that changes what the program inherits, then execs it); none unless a test gives one.
    QStringList launcher() const { return programLauncher; }
    void setLauncher(const QStringList &given) { programLauncher = given; }
    // Starts the copy and, unless told not to, waits for its window; check RunningProgram::window().
    std::unique_ptr<RunningProgram> launch(Audio audio = Audio::Dummy, Expect expect = Expect::Window,
                                           const EnvEdit &edit = {});
    std::unique_ptr<RunningProgram> launch(Audio audio, const EnvEdit &edit)
    {
        return launch(audio, Expect::Window, edit);
    }

private:
    QTemporaryDir temporary;
    QString sharedRuntimeDir;
    QStringList programArguments;
    QStringList programLauncher;
    QString problem;
};

// Raw samples of a WAV file in the audio device's format (16-bit mono PCM at 44100 Hz), which reach
// the device unchanged; empty if the file cannot be read or is in another format.
QByteArray WavSamples(const QString &path);
// A loud stretch of `samples`, long enough to be recognised in a recording.
QByteArray Fingerprint(const QByteArray &samples);

qint64 FileSize(const QString &path);
QByteArray ReadFile(const QString &path);

}  // namespace e2e
