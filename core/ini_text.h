#pragma once
// The two encodings a settings file may be in, decoded with a map back to the bytes, so an edit can
// splice new bytes in and leave the rest of the file exactly as it was.
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace ini {

enum class Encoding { Utf8, ShiftJis };

struct DecodedText {
    QString text;
    // byteAt[i] is where the character holding text[i] starts in the bytes; one extra entry holds the
    // end. Both halves of a surrogate pair share their character's offset.
    std::vector<qsizetype> byteAt;
    bool lossless = true;  // every byte decoded; none became U+FFFD
};

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequence at the end.
bool isValidUtf8(QByteArrayView bytes);

// Decodes bytes[from...]. Shift_JIS means Windows code page 932; bytes it cannot map become U+FFFD,
// each character for itself, so a line break is never swallowed into a broken character.
DecodedText decode(QByteArrayView bytes, qsizetype from, Encoding encoding);

// Decodes bytes[from, to) onto the end of out, without the closing byteAt entry.
void appendDecoded(DecodedText &out, QByteArrayView bytes, qsizetype from, qsizetype to, Encoding encoding);

// The bytes of text, or nothing when the encoding cannot hold every character of it.
std::optional<QByteArray> encode(QStringView text, Encoding encoding);

}  // namespace ini
