// libFuzzer target for the settings-file reader and editor, on byte buffers only. The input is the file;
// a hash of it seeds the sequence of edits made to it one after the other (each on the file the one
// before left), so seeds stay plain INI files. Beyond not crashing: after every edit, a refused one
// changed nothing, an accepted one reads back, left other entries as they were and touched at most
// one existing line, and every value reads whole and cut as it should.
#include "profile/ini_document.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

using ini::Document;
using ini::Encoding;

namespace {

struct Name {
    QString text;
    bool section;   // storable as a section name
    bool key;       // storable as a key
    bool shiftJis;  // has a Shift_JIS form
};

struct Value {
    QString text;
    bool utf8;      // storable in a UTF-8 file
    bool shiftJis;  // storable in a Shift_JIS file
};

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

// Names that a lookup takes for the same one (blanks around them and letter case do not count) share
// a class.
const std::vector<size_t> &nameClasses()
{
    static const std::vector<size_t> classes = [] {
        std::vector<size_t> out;
        for (const Name &name : names()) {
            size_t same = out.size();
            for (size_t i = 0; i < out.size(); ++i) {
                if (names()[i].text.trimmed().compare(name.text.trimmed(), Qt::CaseInsensitive) == 0) {
                    same = out[i];
                    break;
                }
            }
            out.push_back(same);
        }
        return out;
    }();
    return classes;
}

// Every value the names can look up in a file, by section then key, so that each file of a
// sequence is searched once.
struct Snapshot {
    Document document;
    std::vector<std::optional<QString>> values;
};

size_t entryIndex(size_t section, size_t key) { return section * names().size() + key; }

bool sameEntry(size_t entry, size_t other)
{
    const size_t n = names().size();
    return nameClasses()[entry / n] == nameClasses()[other / n] &&
           nameClasses()[entry % n] == nameClasses()[other % n];
}

Snapshot snapshotOf(Document document)
{
    Snapshot snapshot{std::move(document), {}};
    snapshot.values.reserve(names().size() * names().size());
    for (const Name &section : names())
        for (const Name &key : names())
            snapshot.values.push_back(snapshot.document.value(section.text, key.text));
    return snapshot;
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
    const std::optional<QByteArray> bytes = ini::encode(text, encoding);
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

// A missing value is missing cut too: the same search, so only found values are read again.
void checkReads(const Snapshot &snapshot)
{
    for (size_t section = 0; section < names().size(); ++section) {
        for (size_t key = 0; key < names().size(); ++key) {
            const std::optional<QString> &whole = snapshot.values[entryIndex(section, key)];
            if (!whole)
                continue;
            checkCut(snapshot.document, whole,
                     snapshot.document.value(names()[section].text, names()[key].text, 127));
            ini::leadingInt(*whole);
        }
    }
}

void checkOthersKept(const Snapshot &before, const Snapshot &after, size_t edited)
{
    for (size_t entry = 0; entry < before.values.size(); ++entry) {
        if (!sameEntry(edited, entry))
            require(after.values[entry] == before.values[entry]);
    }
}

// The file after the edit, or nothing when the edit was refused and the file stays as it was.
std::optional<Snapshot> checkEdit(const Snapshot &before, size_t sectionIndex, size_t keyIndex,
                                  const Value &value)
{
    const Name &section = names()[sectionIndex];
    const Name &key = names()[keyIndex];
    Document edited = before.document;
    const bool utf8 = before.document.encoding() == Encoding::Utf8;
    const bool encodable = utf8 ? value.utf8 : section.shiftJis && key.shiftJis && value.shiftJis;
    const bool ok = edited.setValue(section.text, key.text, value.text);
    require(ok == (section.section && key.key && encodable));
    if (!ok) {
        require(edited.bytes() == before.document.bytes());
        return std::nullopt;
    }
    checkOneLineTouched(before.document.bytes(), edited.bytes());
    Snapshot after = snapshotOf(std::move(edited));
    checkReads(after);
    // A Shift_JIS file whose only odd bytes were just replaced may now read as UTF-8; nothing more to
    // compare.
    if (utf8)
        require(after.document.encoding() == Encoding::Utf8);
    if (after.document.encoding() != before.document.encoding())
        return after;
    const size_t entry = entryIndex(sectionIndex, keyIndex);
    require(after.values[entry] == value.text);
    checkOthersKept(before, after, entry);
    return after;
}

// The edits' choices, from the hash of the input: a fixed sequence for each input.
class Choices {
public:
    explicit Choices(uint32_t seed) : state(seed | 1u) {}
    size_t below(size_t n)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state % n;
    }

private:
    uint32_t state;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Snapshot current =
        snapshotOf(Document(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))));
    checkReads(current);
    Choices choose(fnv1a(data, size));
    const size_t edits = 2 + choose.below(7);
    size_t section = choose.below(names().size());
    size_t key = choose.below(names().size());
    for (size_t edit = 0; edit < edits; ++edit) {
        // Staying in the section, or on the very entry, of the edit before edits what it just added.
        if (choose.below(2) == 0)
            section = choose.below(names().size());
        if (choose.below(4) != 0)
            key = choose.below(names().size());
        if (std::optional<Snapshot> after =
                checkEdit(current, section, key, values()[choose.below(values().size())]))
            current = std::move(*after);
    }
    return 0;
}
