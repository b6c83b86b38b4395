#include "core/ini_text.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace ini {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr const char *kCodePage = "CP932";

// Every byte of a file read goes through here, on each edit too; the callers' loops keep to the
// bounds, which operator[] would check again on every byte in a debug build.
unsigned char byteOf(QByteArrayView bytes, qsizetype at)
{
    return static_cast<unsigned char>(bytes.data()[at]);
}

// Length of the well-formed UTF-8 sequence at bytes[at], or 0 when there is none.
qsizetype utf8Length(QByteArrayView bytes, qsizetype at)
{
    const unsigned char lead = byteOf(bytes, at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;    // overlong
        high = lead == 0xED ? 0x9F : high;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;    // overlong
        high = lead == 0xF4 ? 0x8F : high;  // above U+10FFFF
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        const unsigned char c = byteOf(bytes, at + i);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

char32_t utf8CodePoint(QByteArrayView bytes, qsizetype at, qsizetype length)
{
    static constexpr unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = byteOf(bytes, at) & leadMask[length];
    for (qsizetype i = 1; i < length; ++i)
        cp = (cp << 6) | (byteOf(bytes, at + i) & 0x3F);
    return cp;
}

bool isShiftJisLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isShiftJisTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Code page 932 as one lookup table, filled once from Qt's converter (ICU on this platform), so
// decoding a file is a table walk and every character maps on its own.
class Cp932Table {
public:
    Cp932Table() : pairs(256 * 256, kReplacement)
    {
        for (int b = 0; b < 256; ++b) {
            const char one[] = {char(b)};
            singles[b] = b < 0x80 ? char16_t(b) : isShiftJisLead(b) ? kReplacement : convert({one, 1});
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isShiftJisLead(lead))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (isShiftJisTrail(trail)) {
                    const char two[] = {char(lead), char(trail)};
                    pairs[lead * 256 + trail] = convert({two, 2});
                }
            }
        }
    }
    char16_t single(unsigned char b) const { return singles[b]; }
    char16_t pair(unsigned char lead, unsigned char trail) const { return pairs[lead * 256 + trail]; }

private:
    // A decoder per character: its error flag survives resetState().
    static char16_t convert(QByteArrayView bytes)
    {
        QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        const bool ok = decoder.isValid() && !decoder.hasError() && text.size() == 1;
        return ok ? text.front().unicode() : kReplacement;
    }

    std::array<char16_t, 256> singles{};
    std::vector<char16_t> pairs;
};

const Cp932Table &cp932()
{
    static const Cp932Table table;
    return table;
}

void put(DecodedText &out, char32_t cp, qsizetype at)
{
    if (QChar::requiresSurrogates(cp)) {
        out.text.append(QChar(QChar::highSurrogate(cp)));
        out.text.append(QChar(QChar::lowSurrogate(cp)));
        out.byteAt.push_back(at);
    } else {
        out.text.append(QChar(char16_t(cp)));
    }
    out.byteAt.push_back(at);
}

qsizetype putUtf8Char(QByteArrayView bytes, qsizetype at, DecodedText &out)
{
    const qsizetype length = utf8Length(bytes, at);
    put(out, length ? utf8CodePoint(bytes, at, length) : kReplacement, at);
    out.lossless = out.lossless && length != 0;
    return length ? length : 1;
}

qsizetype putShiftJisChar(QByteArrayView bytes, qsizetype at, DecodedText &out)
{
    const unsigned char lead = byteOf(bytes, at);
    const bool pair = isShiftJisLead(lead) && at + 1 < bytes.size() && isShiftJisTrail(byteOf(bytes, at + 1));
    const char16_t c = pair ? cp932().pair(lead, byteOf(bytes, at + 1)) : cp932().single(lead);
    put(out, c, at);
    out.lossless = out.lossless && c != kReplacement;
    return pair ? 2 : 1;
}

// Both encodings agree on ASCII, so runs of it are copied as they are.
qsizetype asciiRun(QByteArrayView bytes, qsizetype at, qsizetype to)
{
    while (at < to && byteOf(bytes, at) < 0x80)
        ++at;
    return at;
}

void putAscii(QByteArrayView bytes, qsizetype begin, qsizetype end, DecodedText &out)
{
    out.text.append(QLatin1StringView(bytes.sliced(begin, end - begin)));
    for (qsizetype at = begin; at < end; ++at)
        out.byteAt.push_back(at);
}

bool isAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

std::optional<QByteArray> encodeShiftJis(QStringView text)
{
    if (isAscii(text))
        return text.toLatin1();
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

}  // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = utf8Length(bytes, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

void appendDecoded(DecodedText &out, QByteArrayView bytes, qsizetype from, qsizetype to, Encoding encoding)
{
    // Nothing at or past `to` is read: a character cut there is a broken one.
    for (qsizetype at = from; at < to;) {
        const qsizetype ascii = asciiRun(bytes, at, to);
        if (ascii > at) {
            putAscii(bytes, at, ascii, out);
            at = ascii;
        } else {
            at += encoding == Encoding::Utf8 ? putUtf8Char(bytes.first(to), at, out)
                                             : putShiftJisChar(bytes.first(to), at, out);
        }
    }
}

DecodedText decode(QByteArrayView bytes, qsizetype from, Encoding encoding)
{
    DecodedText out;
    out.text.reserve(bytes.size() - from);
    out.byteAt.reserve(bytes.size() - from + 1);
    appendDecoded(out, bytes, from, bytes.size(), encoding);
    out.byteAt.push_back(bytes.size());
    return out;
}

std::optional<QByteArray> encode(QStringView text, Encoding encoding)
{
    if (encoding == Encoding::Utf8) {
        if (!text.isValidUtf16())
            return std::nullopt;  // a lone surrogate has no UTF-8 form
        return text.toUtf8();
    }
    // Both directions must agree, or what is written would not read back as the same text.
    std::optional<QByteArray> bytes = encodeShiftJis(text);
    if (!bytes || decode(*bytes, 0, encoding).text != text)
        return std::nullopt;
    return bytes;
}

}  // namespace ini
