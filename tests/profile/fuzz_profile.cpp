// libFuzzer target for the settings-file reader and editor, on byte buffers only. The input is the file;
// a hash of it picks the names and the value, so seeds stay plain INI files. Beyond not crashing:
// a refused edit changes nothing, an accepted one reads back, leaves other entries as they were and
// touches at most one existing line.
#include "platform/ini_file.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

using platform::ini::Document;
using platform::ini::Encoding;

namespace {

struct Name {
    QString text;
    bool section;  // storable as a section name
    bool key;      // storable as a key
    bool shiftJis; // has a Shift_JIS form
};

struct Value {
    QString text;
    bool utf8;     // storable in a UTF-8 file
    bool shiftJis; // storable in a Shift_JIS file
};

template <typename Word> const Word &pick(const std::vector<Word> &words, uint32_t &hash)
{
    const Word &word = words[hash % words.size()];
    hash /= uint32_t(words.size());
    return word;
}

const std::vector<Name> &names()
{
    static const std::vector<Name> list = {
        {"位置", true, true, true},       {"よこ", true, true, true},   {"たて", true, true, true},
        {"ウインドウ", true, true, true}, {"値", true, true, true},     {"a", true, true, true},
        {"A", true, true, true},          {" k ", true, true, true},    {"K", true, true, true},
        {"ゾーン", true, true, true},     {"ソ", true, true, true},     {"Σ", true, true, true},
        {"σ", true, true, true},          {"😀", true, true, false},     {"", false, false, false},
        {"a]b", false, true, true},       {"k=j", true, false, true},   {";k", true, false, true},
        {"[k", true, false, true},        {"a\nb", false, false, true},
    };
    return list;
}

const std::vector<Value> &values()
{
    static const std::vector<Value> list = {
        {"True", true, true},
        {"", true, true},
        {" padded ", true, true},
        {"\"quoted\"", true, true},
        {"'", true, true},
        {"表ソ\\", true, true},
        {"=;[]", true, true},
        {QString(200, u'x'), true, true},
        {"😀", true, false},
        {QString(QChar(0xFFFD)), true, false},
        {QString(QChar(0xD800)), false, false},
        {"1\r\n[b]", false, false},
    };
    return list;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

uint32_t fnv1a(const uint8_t *data, size_t size)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

bool sameEntry(QStringView s1, QStringView k1, QStringView s2, QStringView k2)
{
    return s1.trimmed().compare(s2.trimmed(), Qt::CaseInsensitive) == 0 &&
           k1.trimmed().compare(k2.trimmed(), Qt::CaseInsensitive) == 0;
}

// Lines without their ends (LF, CRLF or a lone CR); a Shift_JIS second byte is never CR or LF.
std::vector<QByteArrayView> lines(const QByteArray &bytes)
{
    std::vector<QByteArrayView> out;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        out.push_back(QByteArrayView(bytes).sliced(begin, i - begin));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        begin = i + 1;
    }
    out.push_back(QByteArrayView(bytes).sliced(begin));
    return out;
}

void checkOneLineTouched(const QByteArray &before, const QByteArray &after)
{
    const std::vector<QByteArrayView> old = lines(before), now = lines(after);
    size_t prefix = 0, suffix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix])
        ++prefix;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    require(old.size() - prefix - suffix <= 1);
    require(now.size() - prefix - suffix <= 3);
}

qsizetype encodedSize(QStringView text, Encoding encoding)
{
    const std::optional<QByteArray> bytes = platform::ini::encode(text, encoding);
    return bytes ? bytes->size() : -1;
}

void checkCut(const Document &document, const std::optional<QString> &whole,
              const std::optional<QString> &cut)
{
    require(whole.has_value() == cut.has_value());
    if (!cut)
        return;
    require(whole->startsWith(*cut));
    // Undecodable bytes have no encoded form to measure; such values are only checked for the prefix.
    const qsizetype cutSize = encodedSize(*cut, document.encoding());
    if (cutSize < 0)
        return;
    require(cutSize <= 127);
    if (cut->size() < whole->size()) {
        const qsizetype next = whole->at(cut->size()).isHighSurrogate() ? 2 : 1;
        const qsizetype longer =
            encodedSize(QStringView(*whole).left(cut->size() + next), document.encoding());
        require(longer < 0 || longer > 127);
    }
}

void checkReads(const Document &document)
{
    for (const Name &section : names()) {
        for (const Name &key : names()) {
            const std::optional<QString> whole = document.value(section.text, key.text);
            checkCut(document, whole, document.value(section.text, key.text, 127));
            if (whole)
                platform::ini::leadingInt(*whole);
        }
    }
}

void checkOthersKept(const Document &before, const Document &after, const Name &section, const Name &key)
{
    for (const Name &otherSection : names()) {
        for (const Name &otherKey : names()) {
            if (!sameEntry(section.text, key.text, otherSection.text, otherKey.text))
                require(after.value(otherSection.text, otherKey.text) ==
                        before.value(otherSection.text, otherKey.text));
        }
    }
}

void checkEdit(const Document &document, const Name &section, const Name &key, const Value &value)
{
    Document edited = document;
    const bool utf8 = document.encoding() == Encoding::Utf8;
    const bool encodable = utf8 ? value.utf8 : section.shiftJis && key.shiftJis && value.shiftJis;
    const bool ok = edited.setValue(section.text, key.text, value.text);
    require(ok == (section.section && key.key && encodable));
    if (!ok) {
        require(edited.bytes() == document.bytes());
        return;
    }
    checkOneLineTouched(document.bytes(), edited.bytes());
    // A Shift_JIS file whose only odd bytes were just replaced may now read as UTF-8; nothing more to
    // compare.
    if (utf8)
        require(edited.encoding() == Encoding::Utf8);
    if (edited.encoding() != document.encoding())
        return;
    require(edited.value(section.text, key.text) == value.text);
    checkOthersKept(document, edited, section, key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Document document(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    checkReads(document);
    uint32_t hash = fnv1a(data, size);
    for (int edit = 0; edit < 3; ++edit) {
        const Name &section = pick(names(), hash);
        const Name &key = pick(names(), hash);
        checkEdit(document, section, key, pick(values(), hash));
        hash = hash * 2654435761u + uint32_t(edit);
    }
    return 0;
}
