/*
 * Pairs a temporary folder with an ini::Profile in InFolder, so that both last as long as one
 * test. A test lays down raw bytes with put, acts through profile() and compares what contents()
 * returns; put and contents go straight to QFile, so the layer being tested has no part in the
 * comparison. The PrintTo overloads stand in the global namespace, where GoogleTest finds them for
 * Qt's types.
 */
#pragma once
// What the profile tests share: a fresh folder per test, the real profile layer, file helpers and
// readable failure output for Qt's strings.
#include "platform/platform.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"';
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The backslash is escaped as well, so \x0A in a message can only be the byte 0x0A and not
        // four literal characters.
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            *os << c;
        } else {
            static constexpr char hex[] = "0123456789ABCDEF";
            *os << "\\x" << hex[b >> 4] << hex[b & 15];
        }
    }
    *os << '"';
}

namespace profile_test {

inline QByteArray bytesOf(std::string_view s) { return QByteArray(s.data(), qsizetype(s.size())); }
inline QString text(const char *utf8) { return QString::fromUtf8(utf8); }

class InFolder {
public:
    InFolder() : realProfile(ini::makeIniProfile()) {}

    QString path(const char *name = "kiro-clock.ini") const
    {
        return folder.filePath(QString::fromUtf8(name));
    }
    ini::Profile &profile() { return *realProfile; }

    void put(const QByteArray &bytes, const QString &where) const
    {
        QFile file(where);
        // A failed assertion returns from put alone; the calling test is marked failed but goes
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void put(const QByteArray &bytes) const { put(bytes, path()); }

    // The file's bytes, or nothing when there is no readable file.
    std::optional<QByteArray> contents(const QString &where) const
    {
        QFile file(where);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }
    std::optional<QByteArray> contents() const { return contents(path()); }

private:
    QTemporaryDir folder;
    std::unique_ptr<ini::Profile> realProfile;
};

}  // namespace profile_test
