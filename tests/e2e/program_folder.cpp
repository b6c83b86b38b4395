/*
 * Prepares a temporary folder with a private copy of the program, starts copies from it and reads
 * back what they leave there. The constructor stops at the first failure and keeps its text for
 * error(), so ready() has to be asked before launch(). A launch hands the folder to a new
 * RunningProgram, which takes paths and arguments from it at the start, so later settings do not
 * reach that copy. WavSamples() and Fingerprint() give a test the bytes to look for in a
 * recording.
 */
#include "e2e/program_folder.h"

#include "e2e/running_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cstdlib>

#ifndef KIRO_CLOCK_BINARY
#error "KIRO_CLOCK_BINARY must name the program under test"
#endif

namespace e2e {

namespace {

// KIRO_E2E_PROGRAM runs the same tests against another build of the program.
QString ProgramPath()
{
    const QString chosen = qEnvironmentVariable("KIRO_E2E_PROGRAM");
    return chosen.isEmpty() ? QStringLiteral(KIRO_CLOCK_BINARY) : chosen;
}

}  // namespace

ProgramFolder::ProgramFolder()
{
    if (!temporary.isValid()) {
        problem = "cannot make a temporary folder";
        return;
    }
    const QString copy = file("kiro-clock");
    if (!QFile::copy(ProgramPath(), copy)) {
        problem = "cannot copy " + ProgramPath();
        return;
    }
    QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner | QFile::ReadOwner);
    const QDir built = QFileInfo(ProgramPath()).dir();
    for (const char *name : {"start.wav", "end.wav"})
        if (built.exists(name))
            QFile::copy(built.filePath(name), file(name));
}

bool ProgramFolder::hasSound(const QString &name) const { return QFileInfo::exists(file(name)); }

QByteArray ProgramFolder::iniBytes() const { return ReadFile(iniPath()); }

Ini ProgramFolder::readIni() const
{
    QByteArray bytes = iniBytes();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Bytes that are not valid UTF-8 are read as Shift_JIS. Where Qt has no such converter,
        // the text keeps the replacement characters of the first attempt.
        QStringDecoder sjis("Shift_JIS");
        if (sjis.isValid())
            text = sjis.decode(bytes);
    }
    Ini ini;
    QString section;
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0 || line.startsWith(';'))
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // Trimming comes before the quotes are removed, so blanks inside them survive. The size
        // test leaves a lone quote as it is.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.mid(1, value.size() - 2);
        ini[section][line.left(eq).trimmed()] = value;
    }
    return ini;
}

std::unique_ptr<RunningProgram> ProgramFolder::launch(Audio audio, Expect expect, const EnvEdit &edit)
{
    return std::make_unique<RunningProgram>(*this, audio, expect, edit);
}

QByteArray WavSamples(const QString &path)
{
    const QByteArray wav = ReadFile(path);
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return {};
    // The casts to quint8 keep bytes from 0x80 up from being sign-extended. The bytes 44 AC 00 00
    // give 0xAC44, which is 44100.
    auto le32 = [&](qsizetype at) {
        return quint32(quint8(wav[at])) | quint32(quint8(wav[at + 1])) << 8 |
               quint32(quint8(wav[at + 2])) << 16 | quint32(quint8(wav[at + 3])) << 24;
    };
    auto le16 = [&](qsizetype at) { return quint16(quint8(wav[at])) | quint16(quint8(wav[at + 1])) << 8; };
    bool deviceFormat = false;
    for (qsizetype at = 12; at + 8 <= wav.size();) {
        const quint32 size = le32(at + 4);
        const QByteArray id = wav.mid(at, 4);
        if (id == "fmt " && size >= 16 && at + 24 <= wav.size())
            deviceFormat =
                le16(at + 8) == 1 && le16(at + 10) == 1 && le32(at + 12) == 44100 && le16(at + 22) == 16;
        // A data chunk ahead of the fmt chunk gives an empty result. mid() stops at the end of the
        // file if size claims more.
        if (id == "data")
            return deviceFormat ? wav.mid(at + 8, qsizetype(size)) : QByteArray();
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + qsizetype(size) + (size & 1);
    }
    return {};
}

QByteArray Fingerprint(const QByteArray &samples)
{
    constexpr qsizetype kLength = 4096;  // 2048 samples: no chance match in a recording
    QByteArray loudest;
    qint64 loudestSum = 0;
    // Stretches start 1024 bytes apart, an even step that keeps samples whole: 5120 bytes give
    // two, at 0 and 1024. Fewer than 4096 bytes give none.
    for (qsizetype at = 0; at + kLength <= samples.size(); at += 1024) {
        qint64 sum = 0;
        for (qsizetype i = at; i + 1 < at + kLength; i += 2)
            sum += std::abs(int(qint16(quint16(quint8(samples[i])) | quint16(quint8(samples[i + 1])) << 8)));
        // The sum starts at 0 and the comparison is strict, so silence gives an empty result and
        // the first of equally loud stretches is kept.
        if (sum > loudestSum) {
            loudestSum = sum;
            loudest = samples.mid(at, kLength);
        }
    }
    return loudest;
}

qint64 FileSize(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace e2e
