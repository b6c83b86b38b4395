// libFuzzer target for the settings-file reader and editor, on byte buffers only. The input is the file;
// a hash of it seeds the sequence of edits made to it one after the other (each on the file the one
// before left), so seeds stay plain INI files. Beyond not crashing: after every edit, a refused one
// changed nothing, an accepted one reads back, left other entries as they were and touched at most
// one existing line, and every value reads whole and cut as it should.
#include "profile/ini_document.h"

#include <QSet>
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

// Every value the names find in a file, by entry (section then key), so that each file of a sequence
// is searched once. Only names the file's text holds are looked up: the others find nothing
// (checkAbsent samples that).
struct Found {
    size_t entry;
    QString value;
    bool operator==(const Found &) const = default;
};

struct Snapshot {
    Document document;
    std::vector<bool> sections, keys;  // by name: may name one in this file
    std::vector<Found> found;          // in entry order
};

size_t entryIndex(size_t section, size_t key) { return section * names().size() + key; }

bool sameEntry(size_t entry, size_t other)
{
    const size_t n = names().size();
    const std::vector<size_t> &classes = nameClasses();
    return classes[entry / n] == classes[other / n] && classes[entry % n] == classes[other % n];
}

// What could name a section or a key on each line, trimmed and case-folded: more than the file
// really has (comments, keys before any section), never less.
struct Candidates {
    QSet<QString> sections, keys;
};

Candidates candidatesIn(QStringView text)
{
    Candidates out;
    for (QStringView line : text.tokenize(u'\n')) {
        for (QStringView part : line.tokenize(u'\r')) {
            const QStringView content = part.trimmed();
            if (content.startsWith(u'[')) {
                const qsizetype close = content.indexOf(u']');
                out.sections.insert(content.sliced(1, (close < 0 ? content.size() : close) - 1)
                                        .trimmed()
                                        .toString()
                                        .toCaseFolded());
            } else if (const qsizetype equals = content.indexOf(u'='); equals >= 0) {
                out.keys.insert(content.first(equals).trimmed().toString().toCaseFolded());
            }
        }
    }
    return out;
}

// A lookup trims the name and ignores case, so it finds nothing no line names that way.
std::vector<bool> namesIn(const Document &document, bool asSection)
{
    static const std::vector<QString> folded = [] {
        std::vector<QString> out;
        for (const Name &name : names())
            out.push_back(name.text.trimmed().toCaseFolded());
        return out;
    }();
    const Candidates candidates = candidatesIn(document.text());
    const QSet<QString> &set = asSection ? candidates.sections : candidates.keys;
    std::vector<bool> present;
    present.reserve(folded.size());
    for (const QString &name : folded)
        present.push_back(set.contains(name));
    return present;
}

Snapshot snapshotOf(Document document)
{
    Snapshot snapshot{std::move(document), {}, {}, {}};
    snapshot.sections = namesIn(snapshot.document, true);
    snapshot.keys = namesIn(snapshot.document, false);
    const std::vector<Name> &all = names();
    for (size_t section = 0; section < all.size(); ++section) {
        if (!snapshot.sections[section])
            continue;
        for (size_t key = 0; key < all.size(); ++key) {
            if (!snapshot.keys[key])
                continue;
            if (std::optional<QString> value = snapshot.document.value(all[section].text, all[key].text))
                snapshot.found.push_back({entryIndex(section, key), std::move(*value)});
        }
    }
    return snapshot;
}

const QString *valueOf(const Snapshot &snapshot, size_t entry)
{
    for (const Found &found : snapshot.found) {
        if (found.entry == entry)
            return &found.value;
    }
    return nullptr;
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
    // Undecodable bytes have no encoded form to measure, and in a mixed file the line's own encoding
    // is not known here; such values are only checked for the prefix.
    if (document.mixedEncodings())
        return;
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
    const size_t n = names().size();
    for (const Found &found : snapshot.found) {
        const std::optional<QString> whole = found.value;
        checkCut(snapshot.document, whole,
                 snapshot.document.value(names()[found.entry / n].text, names()[found.entry % n].text, 127));
        ini::leadingInt(found.value);
    }
}

std::vector<Found> othersThan(const Snapshot &snapshot, size_t edited)
{
    std::vector<Found> others;
    for (const Found &found : snapshot.found) {
        if (!sameEntry(edited, found.entry))
            others.push_back(found);
    }
    return others;
}

void checkOthersKept(const Snapshot &before, const Snapshot &after, size_t edited)
{
    require(othersThan(after, edited) == othersThan(before, edited));
}

// The file after the edit, or nothing when the edit was refused and the file stays as it was.
std::optional<Snapshot> checkEdit(const Snapshot &before, size_t sectionIndex, size_t keyIndex,
                                  const Value &value)
{
    const Name &section = names()[sectionIndex];
    const Name &key = names()[keyIndex];
    Document edited = before.document;
    const bool utf8 = before.document.encoding() == Encoding::Utf8;
    const bool inShiftJis = section.shiftJis && key.shiftJis && value.shiftJis;
    const bool encodable = utf8 ? value.utf8 : inShiftJis;
    const bool ok = edited.setValue(section.text, key.text, value.text);
    const bool storable = section.section && key.key;
    if (before.document.mixedEncodings()) {
        // Lines differ in encoding, and a line that would read back otherwise is refused.
        require(!ok || storable);
    } else {
        require(ok == (storable && encodable));
    }
    if (!ok) {
        require(edited.bytes() == before.document.bytes());
        return std::nullopt;
    }
    checkOneLineTouched(before.document.bytes(), edited.bytes());
    Snapshot after = snapshotOf(std::move(edited));
    checkReads(after);
    // A Shift_JIS file whose only odd bytes were just replaced may now read as UTF-8, a mixed file
    // as one encoding or mostly the other; nothing more to compare.
    if (utf8 && !before.document.mixedEncodings())
        require(after.document.encoding() == Encoding::Utf8 && !after.document.mixedEncodings());
    if (after.document.encoding() != before.document.encoding() ||
        after.document.mixedEncodings() != before.document.mixedEncodings())
        return after;
    const size_t entry = entryIndex(sectionIndex, keyIndex);
    const QString *stored = valueOf(after, entry);
    require(stored && *stored == value.text);
    checkOthersKept(before, after, entry);
    return after;
}

// Names the text does not hold find nothing: one such pair, chosen by the caller, is looked up.
void checkAbsent(const Snapshot &snapshot, size_t section, size_t key)
{
    if (!snapshot.sections[section] || !snapshot.keys[key])
        require(!snapshot.document.value(names()[section].text, names()[key].text));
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
        checkAbsent(current, choose.below(names().size()), choose.below(names().size()));
    }
    return 0;
}
