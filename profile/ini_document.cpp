#include "profile/ini_document.h"

#include <algorithm>

namespace ini {
namespace {

// Three bytes long; the textStart of 3 set in two places must agree with it.
constexpr char kBom[] = "\xEF\xBB\xBF";

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }
bool isLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

bool hasLineBreak(QStringView text) { return text.contains(u'\n') || text.contains(u'\r'); }

bool storableSection(QStringView name)
{
    // parseLine() ends a section name at the first "]", so a name holding one would read back
    // shortened.
    return !name.isEmpty() && !hasLineBreak(name) && !name.contains(u']');
}

bool storableKey(QStringView name)
{
    // The emptiness test must come first, since front() needs a character. A leading ";" would
    // turn the line into a comment and a leading "[" into a header, while "=" would end the key
    // early.
    return !name.isEmpty() && !hasLineBreak(name) && !name.contains(u'=') && name.front() != u';' &&
           name.front() != u'[';
}

bool wrappedInQuotes(QStringView text)
{
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    return text.size() >= 2 && isQuote(text.front()) && text.back() == text.front();
}

// Blanks at either end or an outer pair of quotes would be lost on reading; quotes keep them.
QString protectedValue(QStringView value)
{
    // Only one pair is taken off on reading, so a value that has its own, "a", is written ""a""
    // and comes back as "a" with its quotes.
    if (value.trimmed().size() != value.size() || wrappedInQuotes(value))
        return u'"' + value.toString() + u'"';
    return value.toString();
}

QByteArray firstLineEnd(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            return "\n";
        // A CR as the last byte has no successor to look at, so the bounds test precedes the look
        // for LF.
        if (bytes[i] == '\r')
            return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? "\r\n" : "\r";
    }
    return "\n";
}

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Offsets into the file's bytes. Only a last line without a line end has next equal to end.
struct ByteLine {
    qsizetype begin = 0;
    qsizetype end = 0;   // where its line end starts
    qsizetype next = 0;  // past its line end
};

// Split as parse() splits the decoded text: neither encoding has CR or LF inside a character.
std::vector<ByteLine> byteLines(QByteArrayView bytes, qsizetype from)
{
    std::vector<ByteLine> lines;
    for (qsizetype begin = from; begin < bytes.size();) {
        qsizetype end = begin;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        qsizetype next = end;
        // CR LF counts as one line end: "a\r\nb" gives the lines {0, 1, 3} and {3, 4, 4}.
        if (next < bytes.size())
            next += bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
        lines.push_back({begin, end, next});
        begin = next;
    }
    return lines;
}

bool isAscii(QByteArrayView bytes)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
    // the cast.
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A line beyond ASCII that is valid UTF-8: most Shift_JIS text is not, so such a line is UTF-8.
bool readsAsUtf8(QByteArrayView line) { return !isAscii(line) && isValidUtf8(line); }

bool hasUtf8Line(QByteArrayView bytes, qsizetype from)
{
    for (const ByteLine &line : byteLines(bytes, from)) {
        if (readsAsUtf8(bytes.sliced(line.begin, line.end - line.begin)))
            return true;
    }
    return false;
}

// A whole new line. Shift_JIS bytes that happen to be valid UTF-8 would be read as UTF-8: such a
// line is written in UTF-8, which reads back as written.
std::optional<QByteArray> encodeLine(QStringView line, Encoding encoding)
{
    std::optional<QByteArray> bytes = encode(line, encoding);
    if (bytes && encoding == Encoding::ShiftJis && readsAsUtf8(*bytes))
        return encode(line, Encoding::Utf8);
    return bytes;
}

}  // namespace

Document::Document(QByteArray bytes) : fileBytes(std::move(bytes))
{
    // Each line is read on its own; reading the whole file in one encoding is the same, only faster,
    // when every line is in it. UTF-8 often makes valid Shift_JIS too, so that a Shift_JIS reading
    // that loses nothing is no sign that no line is UTF-8.
    textStart = fileBytes.startsWith(kBom) ? 3 : 0;
    if (isValidUtf8(fileBytes)) {
        decodedText = decode(fileBytes, textStart, Encoding::Utf8);
    } else if (hasUtf8Line(fileBytes, textStart)) {
        decodeByLine();
    } else {
        fileEncoding = Encoding::ShiftJis;
        decodedText = decode(fileBytes, textStart, Encoding::ShiftJis);
    }
    lineEnding = firstLineEnd(QByteArrayView(fileBytes).sliced(textStart));
    parse();
}

void Document::decodeByLine()
{
    const std::vector<ByteLine> lines = byteLines(fileBytes, textStart);
    enum class Kind { Ascii, Utf8, Other };
    std::vector<Kind> kinds;
    int utf8Lines = 0, otherLines = 0;
    for (const ByteLine &line : lines) {
        const QByteArrayView content = QByteArrayView(fileBytes).sliced(line.begin, line.end - line.begin);
        const Kind kind = isAscii(content) ? Kind::Ascii : isValidUtf8(content) ? Kind::Utf8 : Kind::Other;
        utf8Lines += kind == Kind::Utf8;
        otherLines += kind == Kind::Other;
        kinds.push_back(kind);
    }
    fileEncoding = utf8Lines >= otherLines ? Encoding::Utf8 : Encoding::ShiftJis;
    decodedText = {};
    for (size_t i = 0; i < lines.size(); ++i) {
        const Encoding encoding = kinds[i] == Kind::Ascii  ? fileEncoding
                                  : kinds[i] == Kind::Utf8 ? Encoding::Utf8
                                                           : Encoding::ShiftJis;
        appendDecoded(decodedText, fileBytes, lines[i].begin, lines[i].next, encoding);
        lineEncodings.push_back(encoding);
    }
    decodedText.byteAt.push_back(fileBytes.size());
}

void Document::parse()
{
    const QString &text = decodedText.text;
    qsizetype begin = 0;
    // The line counter indexes lineEncodings, so lines must be split here exactly as byteLines()
    // splits them.
    for (size_t line = 0; begin < text.size(); ++line) {
        qsizetype end = begin;
        while (end < text.size() && !isLineBreak(text[end]))
            ++end;
        qsizetype next = end;
        if (next < text.size())
            next += text[next] == u'\r' && next + 1 < text.size() && text[next + 1] == u'\n' ? 2 : 1;
        parseLine({begin, end}, next, lineEncodings.empty() ? fileEncoding : lineEncodings[line]);
        begin = next;
    }
}

void Document::parseLine(Span line, qsizetype next, Encoding encoding)
{
    const Span content = trimmed(line);
    if (content.begin == content.end || decodedText.text[content.begin] == u';')
        return;
    const QStringView text = view(content);
    if (text.front() == u'[') {
        // A header without its "]" still names a section, up to the end of the line.
        const qsizetype close = text.indexOf(u']');
        const qsizetype nameEnd = close < 0 ? content.end : content.begin + close;
        sections.push_back({trimmed({content.begin + 1, nameEnd}), line, next, {}});
        return;
    }
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0 || sections.empty())
        return;
    Entry entry{trimmed({content.begin, content.begin + equals}),
                trimmed({content.begin + equals + 1, line.end}),
                false,
                line,
                next,
                encoding};
    if (wrappedInQuotes(view(entry.value))) {
        entry.value = {entry.value.begin + 1, entry.value.end - 1};
        entry.quoted = true;
    }
    sections.back().entries.push_back(entry);
}

// A span of blanks alone shrinks to an empty one at its end, so a value set on "k=  " goes after
// those blanks.
Document::Span Document::trimmed(Span span) const
{
    const QString &text = decodedText.text;
    while (span.begin < span.end && text[span.begin].isSpace())
        ++span.begin;
    while (span.end > span.begin && text[span.end - 1].isSpace())
        --span.end;
    return span;
}

// The view borrows from decodedText and must not be used after an edit.
QStringView Document::view(Span span) const
{
    return QStringView(decodedText.text).sliced(span.begin, span.end - span.begin);
}

// A later section of the same name is never searched, even for a key that only it holds.
const Document::Section *Document::findSection(QStringView name) const
{
    for (const Section &section : sections) {
        if (sameName(view(section.name), name))
            return &section;
    }
    return nullptr;
}

const Document::Entry *Document::findEntry(const Section &section, QStringView key) const
{
    for (const Entry &entry : section.entries) {
        if (sameName(view(entry.key), key))
            return &entry;
    }
    return nullptr;
}

std::optional<QString> Document::value(QStringView section, QStringView key, qsizetype maxBytes) const
{
    const Section *found = findSection(section.trimmed());
    const Entry *entry = found ? findEntry(*found, key.trimmed()) : nullptr;
    if (!entry)
        return std::nullopt;
    Span kept = entry->value;
    if (maxBytes >= 0) {
        // Step whole characters (surrogate halves share an offset) while they fit.
        const std::vector<qsizetype> &byteAt = decodedText.byteAt;
        // The offset of the following character marks where the current one ends. With two
        // characters of two bytes each and maxBytes 3, the first ends at 2 and is kept, the second
        // at 4 and is dropped.
        const qsizetype first = byteAt[kept.begin];
        qsizetype end = kept.begin;
        while (end < entry->value.end) {
            qsizetype next = end + 1;
            while (next < entry->value.end && byteAt[next] == byteAt[end])
                ++next;
            if (byteAt[next] - first > maxBytes)
                break;
            end = next;
        }
        kept.end = end;
    }
    return view(kept).toString();
}

bool Document::setValue(QStringView sectionName, QStringView keyName, QStringView value)
{
    const QStringView section = sectionName.trimmed();
    const QStringView key = keyName.trimmed();
    if (!storableSection(section) || !storableKey(key) || hasLineBreak(value))
        return false;
    if (!mixedEncodings())
        return storeValue(section, key, value);
    const QByteArray before = fileBytes;
    if (storeValue(section, key, value) && this->value(section, key) == value)
        return true;
    *this = Document(before);
    return false;
}

bool Document::storeValue(QStringView section, QStringView key, QStringView value)
{
    // found and the entry point into sections, which a splice replaces, so the edit has to be the
    // last step on each path.
    const Section *found = findSection(section);
    if (!found)
        return addSection(section, key, value);
    if (const Entry *entry = findEntry(*found, key))
        return replaceValue(*entry, value);
    return addEntry(*found, key, value);
}

bool Document::replaceValue(const Entry &entry, QStringView value)
{
    // Existing quotes stay and protect whatever goes between them.
    const QString stored = entry.quoted ? value.toString() : protectedValue(value);
    const std::optional<QByteArray> bytes = encode(stored, entry.encoding);
    if (!bytes)
        return false;
    const qsizetype valueBegin = byteAt(entry.value.begin), valueEnd = byteAt(entry.value.end);
    const qsizetype lineBegin = byteAt(entry.line.begin), lineEnd = byteAt(entry.line.end);
    QByteArray line = fileBytes.sliced(lineBegin, lineEnd - lineBegin);
    line.replace(valueBegin - lineBegin, valueEnd - valueBegin, *bytes);
    if (entry.encoding == Encoding::Utf8 || !readsAsUtf8(line))
        return splice(valueBegin, valueEnd, *bytes);
    // The line as edited would be read as UTF-8: it is written so.
    QString text = view(entry.line).toString();
    text.replace(entry.value.begin - entry.line.begin, entry.value.end - entry.value.begin, stored);
    const std::optional<QByteArray> utf8 = encode(text, Encoding::Utf8);
    return utf8 && splice(lineBegin, lineEnd, *utf8);
}

bool Document::addEntry(const Section &section, QStringView key, QStringView value)
{
    const std::optional<QByteArray> bytes =
        encodeLine(key.toString() + u'=' + protectedValue(value), fileEncoding);
    if (!bytes)
        return false;
    const Span line = section.entries.empty() ? section.line : section.entries.back().line;
    const qsizetype next = section.entries.empty() ? section.next : section.entries.back().next;
    if (next > line.end)
        return splice(byteAt(next), byteAt(next), *bytes + lineEnding);
    return splice(byteAt(line.end), byteAt(line.end), lineEnding + *bytes);  // the file's last line, unended
}

bool Document::addSection(QStringView section, QStringView key, QStringView value)
{
    const std::optional<QByteArray> header = encodeLine(u'[' + section.toString() + u']', fileEncoding);
    const std::optional<QByteArray> entry =
        encodeLine(key.toString() + u'=' + protectedValue(value), fileEncoding);
    if (!header || !entry)
        return false;
    QByteArray added;
    if (fileBytes.size() > textStart && !fileBytes.endsWith('\n') && !fileBytes.endsWith('\r'))
        added = lineEnding;
    added += *header + lineEnding + *entry + lineEnding;
    return splice(fileBytes.size(), fileBytes.size(), added);
}

// Rebuilding from the edited bytes renews every offset at once and also decides the encoding
// afresh. The result is always true, which lets callers return it directly.
bool Document::splice(qsizetype begin, qsizetype end, const QByteArray &replacement)
{
    QByteArray edited = fileBytes;
    edited.replace(begin, end - begin, replacement);
    *this = Document(std::move(edited));
    return true;
}

// Offsets count from the start of the file, BOM included, as splice() needs them. An index equal
// to the text's length is allowed.
qsizetype Document::byteAt(qsizetype index) const { return decodedText.byteAt[index]; }

int32_t leadingInt(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    // Unsigned arithmetic makes overflow well defined: "4294967297" gives 1. The sign is applied
    // last, so "-12px" gives -12, and "+-3" gives 0 because only one sign is skipped.
    uint32_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        magnitude = magnitude * 10u + uint32_t(text[i].unicode() - u'0');
    return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace ini
