// libFuzzer target for the settings-file reader and editor, on byte buffers only. The input is the file;
// a hash of it seeds a short sequence of edits made to it one after the other (each on the file the one
// before left), so seeds stay plain INI files. Beyond not crashing: a refused edit changed nothing, an
// accepted one touched at most one existing line and reads back; once the edits are done, every other
// entry is as it was and every value reads whole and cut as it should.
// Each input is parsed once and edited in place, and only the names its lines hold are looked up: most
// of a run's cost is the editor rebuilding the file and libFuzzer's own work after it.
#include "profile/ini_document.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdlib>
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

constexpr size_t kMostNames = 32;
using NameSet = std::bitset<kMostNames>;

const std::vector<QString> &trimmedNames()
{
    static const std::vector<QString> list = [] {
        require(names().size() <= kMostNames);
        std::vector<QString> out;
        for (const Name &name : names())
            out.push_back(name.text.trimmed());
        return out;
    }();
    return list;
}

void markNamed(QStringView candidate, NameSet &set)
{
    const std::vector<QString> &all = trimmedNames();
    for (size_t i = 0; i < all.size(); ++i) {
        // Letter case aside, equal names are equally long: most are ruled out by that alone.
        if (!set[i] && candidate.size() == all[i].size() &&
            candidate.compare(all[i], Qt::CaseInsensitive) == 0)
            set[i] = true;
    }
}

// The names a lookup could find in the text, compared as a lookup compares them: more than the file
// really has (comments, keys before any section), never fewer (checkAbsent samples the others).
struct Held {
    NameSet sections, keys;
};

Held heldIn(QStringView text)
{
    Held held;
    for (QStringView line : text.tokenize(u'\n')) {
        for (QStringView part : line.tokenize(u'\r')) {
            const QStringView content = part.trimmed();
            if (content.startsWith(u'[')) {
                const qsizetype close = content.indexOf(u']');
                markNamed(content.sliced(1, (close < 0 ? content.size() : close) - 1).trimmed(),
                          held.sections);
            } else if (const qsizetype equals = content.indexOf(u'='); equals >= 0) {
                markNamed(content.first(equals).trimmed(), held.keys);
            }
        }
    }
    return held;
}

// Every value the held names find, by entry (section then key).
struct Found {
    size_t entry;
    QString value;
    bool operator==(const Found &) const = default;
};

struct Snapshot {
    Held held;
    std::vector<Found> found;  // in entry order
};

size_t entryIndex(size_t section, size_t key) { return section * names().size() + key; }

bool sameEntry(size_t entry, size_t other)
{
    const size_t n = names().size();
    const std::vector<size_t> &classes = nameClasses();
    return classes[entry / n] == classes[other / n] && classes[entry % n] == classes[other % n];
}

Snapshot snapshotOf(const Document &document)
{
    Snapshot snapshot{heldIn(document.text()), {}};
    const std::vector<Name> &all = names();
    for (size_t section = 0; section < all.size(); ++section) {
        if (!snapshot.held.sections[section])
            continue;
        for (size_t key = 0; key < all.size(); ++key) {
            if (!snapshot.held.keys[key])
                continue;
            if (std::optional<QString> value = document.value(all[section].text, all[key].text))
                snapshot.found.push_back({entryIndex(section, key), std::move(*value)});
        }
    }
    return snapshot;
}

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Outside the bytes both ends share, the old file has no line end (one line changed at most), and
// the new one at most three with the changed line counted (a section, its entry and an end for an
// unended last line). A value never holds a line end, so however the shared ends fall, an edit
// that keeps to one line shows none on the old side.
void checkOneLineTouched(QByteArrayView before, QByteArrayView after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const QByteArrayView removed = before.sliced(prefix, before.size() - prefix - suffix);
    const QByteArrayView added = after.sliced(prefix, after.size() - prefix - suffix);
    require(std::none_of(removed.begin(), removed.end(), isLineEnd));
    const auto ends = [](QByteArrayView bytes, char end) {
        return std::count(bytes.begin(), bytes.end(), end);
    };
    const qsizetype changedLine = removed.isEmpty() ? 0 : 1;
    require(changedLine + ends(added, '\n') <= 3 && changedLine + ends(added, '\r') <= 3);
}

qsizetype encodedSize(QStringView text, Encoding encoding)
{
    const std::optional<QByteArray> bytes = ini::encode(text, encoding);
    return bytes ? bytes->size() : -1;
}

void checkCut(const Document &document, const QString &whole, const std::optional<QString> &cut)
{
    require(cut.has_value());
    require(whole.startsWith(*cut));
    // Undecodable bytes have no encoded form to measure, and in a mixed file the line's own encoding
    // is not known here; such values are only checked for the prefix.
    if (document.mixedEncodings())
        return;
    const qsizetype cutSize = encodedSize(*cut, document.encoding());
    if (cutSize < 0)
        return;
    require(cutSize <= 127);
    if (cut->size() < whole.size()) {
        const qsizetype next = whole.at(cut->size()).isHighSurrogate() ? 2 : 1;
        const qsizetype longer =
            encodedSize(QStringView(whole).left(cut->size() + next), document.encoding());
        require(longer < 0 || longer > 127);
    }
}

// A missing value is missing cut too: the same search, so only found values are read again.
void checkReads(const Document &document, const Snapshot &snapshot)
{
    const size_t n = names().size();
    for (const Found &found : snapshot.found) {
        checkCut(document, found.value,
                 document.value(names()[found.entry / n].text, names()[found.entry % n].text, 127));
        ini::leadingInt(found.value);
    }
}

// Names the text does not hold find nothing: one such pair, chosen by the caller, is looked up.
void checkAbsent(const Document &document, const Held &held, size_t section, size_t key)
{
    if (!held.sections[section] || !held.keys[key])
        require(!document.value(names()[section].text, names()[key].text));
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

// A sequence of edits on one document and what they should leave: the entries found before the first
// (or when the encoding last changed) and the last value stored under each entry edited since.
class Edits {
public:
    explicit Edits(Document &document)
        : document(document), beforeBytes(document.bytes()), before(snapshotOf(document))
    {
        checkReads(document, before);
    }

    void edit(size_t sectionIndex, size_t keyIndex, const Value &value)
    {
        const Name &section = names()[sectionIndex];
        const Name &key = names()[keyIndex];
        const QByteArray old = document.bytes();  // shared, not copied
        const Encoding encoding = document.encoding();
        const bool mixed = document.mixedEncodings();
        const bool utf8 = encoding == Encoding::Utf8;
        const bool encodable = utf8 ? value.utf8 : section.shiftJis && key.shiftJis && value.shiftJis;
        const bool storable = section.section && key.key;
        const bool ok = document.setValue(section.text, key.text, value.text);
        if (mixed) {
            // Lines differ in encoding, and a line that would read back otherwise is refused.
            require(!ok || storable);
        } else {
            require(ok == (storable && encodable));
        }
        if (!ok) {
            require(document.bytes() == old);
            return;
        }
        checkOneLineTouched(old, document.bytes());
        // Each line is read on its own, so what was written reads back whatever the rest became.
        require(document.value(section.text, key.text) == value.text);
        // A Shift_JIS file whose only odd bytes were just replaced may now read as UTF-8, a mixed file
        // as one encoding or mostly the other; what was found before no longer compares.
        if (utf8 && !mixed)
            require(document.encoding() == Encoding::Utf8 && !document.mixedEncodings());
        if (document.encoding() != encoding || document.mixedEncodings() != mixed) {
            beforeBytes = document.bytes();
            before = snapshotOf(document);
            edited.clear();
            return;
        }
        const size_t entry = entryIndex(sectionIndex, keyIndex);
        std::erase_if(edited, [entry](const Found &found) { return sameEntry(found.entry, entry); });
        edited.push_back({entry, value.text});
    }

    // Once the edits are done: each edited entry holds its last value, every other is as it was.
    void checkResult(size_t absentSection, size_t absentKey) const
    {
        if (document.bytes() == beforeBytes) {
            // Refused, or values stored over themselves: already read when the edits began.
            checkAbsent(document, before.held, absentSection, absentKey);
            return;
        }
        const Snapshot after = snapshotOf(document);
        checkReads(document, after);
        const size_t n = names().size();
        for (const Found &found : edited)
            require(document.value(names()[found.entry / n].text, names()[found.entry % n].text) ==
                    found.value);
        require(othersThanEdited(after) == othersThanEdited(before));
        checkAbsent(document, after.held, absentSection, absentKey);
    }

private:
    std::vector<Found> othersThanEdited(const Snapshot &snapshot) const
    {
        std::vector<Found> others;
        for (const Found &found : snapshot.found) {
            if (std::none_of(edited.begin(), edited.end(),
                             [&found](const Found &edit) { return sameEntry(edit.entry, found.entry); }))
                others.push_back(found);
        }
        return others;
    }

    Document &document;
    QByteArray beforeBytes;  // shared with the document while it stays the same
    Snapshot before;
    std::vector<Found> edited;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The fuzzer's buffer itself, not a copy: the first edit makes its own.
    Document document(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    Edits edits(document);
    Choices choose(fnv1a(data, size));
    // Each edit rebuilds the document: a third of the inputs are only read, the others edited once or
    // twice, the second edit often on what the first added.
    const size_t count = choose.below(3);
    size_t section = choose.below(names().size());
    size_t key = choose.below(names().size());
    for (size_t edit = 0; edit < count; ++edit) {
        // Staying in the section, or on the very entry, of the edit before edits what it just added.
        if (edit > 0 && choose.below(2) == 0)
            section = choose.below(names().size());
        if (edit > 0 && choose.below(4) != 0)
            key = choose.below(names().size());
        edits.edit(section, key, values()[choose.below(values().size())]);
    }
    edits.checkResult(choose.below(names().size()), choose.below(names().size()));
    return 0;
}
