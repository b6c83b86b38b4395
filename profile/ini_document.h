#pragma once
// A settings file in the private-profile format, held as bytes: "[section]" lines, "key=value" lines,
// anything else kept but ignored. Names match without regard to case; the first match wins.
#include "core/ini_text.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace ini {

class Document {
public:
    // Any bytes will do, after an optional BOM, read line by line: a line that is valid UTF-8 as UTF-8,
    // any other as Shift_JIS, so a stray byte or a line another editor saved costs its own line only.
    explicit Document(QByteArray bytes = {});

    const QByteArray &bytes() const { return fileBytes; }
    // The encoding of what is added: of the whole file, or for a mixed one that of most of its lines
    // beyond ASCII (UTF-8 when even). A value keeps its line's encoding; a new line takes this one.
    Encoding encoding() const { return fileEncoding; }
    bool mixedEncodings() const { return !lineEncodings.empty(); }
    // The file as read, past the BOM.
    QStringView text() const { return decodedText.text; }

    // The value under key in section, without surrounding blanks or one pair of matching quotes;
    // nothing when the section or key is missing. With maxBytes >= 0, at most that many bytes of the
    // file's encoding, cut before a character that would not fit.
    std::optional<QString> value(QStringView section, QStringView key, qsizetype maxBytes = -1) const;

    // Stores value under key in section, changing only the bytes of that value, or adding one line (or a
    // section with its line) in the file's encoding and line-end style; a Shift_JIS line whose bytes
    // would read as UTF-8 is written whole in UTF-8. False, and nothing changed, when the names or
    // value cannot be stored: an empty name, a line break, "]" in a section name, "=" in a key or one
    // that starts with ";" or "[", or a character the encoding of its line lacks.
    bool setValue(QStringView section, QStringView key, QStringView value);

private:
    struct Span {
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    struct Entry {
        Span key;
        Span value;  // without the quotes
        bool quoted = false;
        Span line;           // without its line end
        qsizetype next = 0;  // where the following line starts
        Encoding encoding = Encoding::Utf8;
    };
    struct Section {
        Span name;
        Span line;
        qsizetype next = 0;
        std::vector<Entry> entries;
    };

    void decodeByLine();
    void parse();
    void parseLine(Span line, qsizetype next, Encoding encoding);
    Span trimmed(Span span) const;
    QStringView view(Span span) const;
    const Section *findSection(QStringView name) const;
    const Entry *findEntry(const Section &section, QStringView key) const;
    bool storeValue(QStringView section, QStringView key, QStringView value);
    bool replaceValue(const Entry &entry, QStringView value);
    bool addEntry(const Section &section, QStringView key, QStringView value);
    bool addSection(QStringView section, QStringView key, QStringView value);
    bool splice(qsizetype begin, qsizetype end, const QByteArray &replacement);
    qsizetype byteAt(qsizetype index) const;

    QByteArray fileBytes;
    Encoding fileEncoding = Encoding::Utf8;
    qsizetype textStart = 0;  // past the BOM, if any
    QByteArray lineEnding = "\n";
    DecodedText decodedText;
    std::vector<Encoding> lineEncodings;  // line by line, in a mixed file only
    std::vector<Section> sections;
};

// The whole number at the start of text: blanks, an optional sign, then decimal digits up to the
// first non-digit, wrapping at 32 bits; 0 when no digit comes.
int32_t leadingInt(QStringView text);

}  // namespace ini
