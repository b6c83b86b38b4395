// The profile layer over real files: what a read finds, what a write leaves in the file byte for
// byte, and what happens when the path holds something hostile.
#include "profile_files.h"

#include <QDir>
#include <QFileInfo>
#include <cstdint>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace std::literals;
using profile_test::bytesOf;
using profile_test::InFolder;
using profile_test::text;

namespace {

// No row stores this text, so getting it back can only mean that the lookup found nothing.
const QString kDefault = QStringLiteral("(default)");

// GoogleTest appends this to the test's name. It must hold only letters, digits and underscores
// and be unique within its table, or registering the tests fails.
template <typename Row> std::string rowName(const testing::TestParamInfo<Row> &info)
{
    return info.param.name;
}

// Failure messages name the row instead of dumping its bytes.
template <typename Row>
requires requires(const Row &row) { std::string(row.name); }
// The constraint keeps the template to types whose name converts to std::string. A RoundTrip
// parameter is a tuple, so there it prints the StartFile inside it.
void PrintTo(const Row &row, std::ostream *os) { *os << row.name; }

// Shift_JIS bytes of the names the program uses, and of a few whose second byte is "]" or "\".
#define SJ_POSITION "\x88\xCA\x92\x75"                        // 位置
// Being literals, the macros join with their neighbours in the tables. Escapes are resolved before
// literals are joined, so a hex escape at the end of one cannot swallow a digit that starts the
// next.
#define SJ_ACROSS "\x82\xE6\x82\xB1"                          // よこ
#define SJ_DOWN "\x82\xBD\x82\xC4"                            // たて
#define SJ_WINDOW "\x83\x45\x83\x43\x83\x93\x83\x68\x83\x45"  // ウインドウ
#define SJ_VALUE "\x92\x6C"                                   // 値
// The first character is 83 5D, and 5D alone is "]". A search for the bracket byte by byte would
// end the header inside this character; the text has to be decoded first.
#define SJ_ZONE "\x83\x5D\x81\x5B\x83\x93"                    // ゾーン
// Here the second byte is 5C, the ASCII backslash, which must come through as half of a character
// and not as an escape.
#define SJ_SO "\x83\x5C"                                      // ソ
#define SJ_HYO "\x95\x5C"                                     // 表

// ---- reading a text ----

struct TextRead {
    std::string name;
    std::optional<std::string_view> file;  // no file at all when empty
    const char *section;
    const char *key;
    const char *expected;  // nullptr: the caller's default
};

class ReadText : public testing::TestWithParam<TextRead> {};

TEST_P(ReadText, FindsTheStoredValueOrTheDefault)
{
    const TextRead &row = GetParam();
    InFolder folder;
    if (row.file)
        folder.put(bytesOf(*row.file));
    const QString expected = row.expected ? text(row.expected) : kDefault;
    EXPECT_EQ(folder.profile().readString(text(row.section), text(row.key), kDefault, folder.path()),
              expected);
}

const TextRead kTextReads[] = {
    {"NoFile", std::nullopt, "位置", "よこ", nullptr},
    {"Plain", "[位置]\nよこ=300\nたて=-45\n", "位置", "たて", "-45"},
    {"MissingSection", "[位置]\nよこ=300\n", "ウインドウ", "値", nullptr},
    {"MissingKey", "[位置]\nよこ=300\n", "位置", "たて", nullptr},
    {"KeyOfTheNextSection", "[位置]\n[ウインドウ]\nよこ=1\n", "位置", "よこ", nullptr},
    {"KeyBeforeAnySection", "よこ=1\n[位置]\n", "位置", "よこ", nullptr},
    {"NamesIgnoreCase", "[Window]\nAlways=True\n", "wINDOW", "ALWAYS", "True"},
    {"NamesIgnoreCaseBeyondAscii", "[ÄRGER]\nΣ=1\n", "ärger", "σ", "1"},
    {"NamesIgnoreCaseFullWidth", "[ＡＢ]\nk=1\n", "ａｂ", "K", "1"},
    {"BlanksAroundEverything", "  [ \t位置 ]  \n \tよこ \t=\t 300 \t\n", "位置", "よこ", "300"},
    {"BlanksInTheQuery", "[位置]\nよこ=300\n", " 位置\t", " よこ ", "300"},
    {"DoubleQuotes", "[a]\nk = \"  two words  \"\n", "a", "k", "  two words  "},
    {"SingleQuotes", "[a]\nk='x'\n", "a", "k", "x"},
    {"UnmatchedQuotes", "[a]\nk=\"x'\n", "a", "k", "\"x'"},
    {"LoneQuote", "[a]\nk=\"\n", "a", "k", "\""},
    {"QuotesInside", "[a]\nk=a\"b\"\n", "a", "k", "a\"b\""},
    {"EmptyValue", "[a]\nk=\n", "a", "k", ""},
    {"EmptyQuotedValue", "[a]\nk=\"\"\n", "a", "k", ""},
    {"EqualsInValue", "[a]\nk=x=y\n", "a", "k", "x=y"},
    {"SemicolonInValue", "[a]\nk=1 ; note\n", "a", "k", "1 ; note"},
    {"FirstSectionWins", "[a]\nk=1\n[A]\nk=2\n", "a", "k", "1"},
    {"OnlyTheFirstSectionIsSearched", "[a]\nj=1\n[A]\nk=2\n", "a", "k", nullptr},
    {"FirstKeyWins", "[a]\nk=1\nK=2\n", "a", "k", "1"},
    {"Comment", "[a]\n;k=1\n", "a", "k", nullptr},
    {"IndentedComment", "[a]\n  ; k=1\nk=2\n", "a", "k", "2"},
    {"LineWithoutEquals", "[a]\nk\nk=2\n", "a", "k", "2"},
    {"TextAfterTheHeader", "[a] ; note\nk=1\n", "a", "k", "1"},
    {"HeaderWithoutClosingBracket", "[a\nk=1\n", "a", "k", "1"},
    {"CrLf", "[a]\r\nk=1\r\nj=2\r\n", "a", "j", "2"},
    {"LoneCr", "[a]\rk=1\rj=2", "a", "j", "2"},
    {"MixedLineEnds", "[a]\nk=1\r\n[b]\rj=2\n", "b", "j", "2"},
    {"Bom", "\xEF\xBB\xBF[a]\nk=1\n", "a", "k", "1"},
    {"NoFinalLineEnd", "[a]\nk=1", "a", "k", "1"},
    {"NulBytes", "[a]\nk=1\n\0\0\0\n[b]\0\nk=2\n"sv, "a", "k", "1"},
    {"InvalidUtf8Elsewhere", "[a]\nk=1\n\xFF\xFE\x80\n", "a", "k", "1"},
    {"ShiftJisNames", "[" SJ_POSITION "]\r\n" SJ_ACROSS "=300\r\n" SJ_DOWN "=-45\r\n", "位置", "たて", "-45"},
    {"ShiftJisBracketAsSecondByte", "[" SJ_ZONE "]\n" SJ_SO "=" SJ_HYO "\n", "ゾーン", "ソ", "表"},
    {"ShiftJisLeadByteBeforeLineEnd", "[a]\nk=\x88\nj=2\n", "a", "j", "2"},
    {"Latin1ByteInAUtf8File", "; caf\xE9\n[位置]\nよこ=1500\nたて=750\n", "位置", "たて", "750"},
    {"Utf8FileWithAShiftJisHeader", "[位置]\nよこ=1500\nたて=750\n[" SJ_WINDOW "]\n値=True\n", "位置", "たて",
     "750"},
    {"Utf8FileWithAShiftJisHeaderFindsItsKeys", "[位置]\nよこ=1500\n[" SJ_WINDOW "]\n値=True\n", "ウインドウ",
     "値", "True"},
    {"ShiftJisFileWithAUtf8Line", "[" SJ_POSITION "]\r\n" SJ_ACROSS "=1500\r\nたて=750\r\n", "位置", "たて",
     "750"},
    {"ShiftJisFileWithAUtf8Value", "[" SJ_POSITION "]\r\n" SJ_ACROSS "=1500\r\nk=表ソ\r\n", "位置", "k",
     "表ソ"},
};
INSTANTIATE_TEST_SUITE_P(Rules, ReadText, testing::ValuesIn(kTextReads), rowName<TextRead>);

// ---- reading an integer ----

struct IntRead {
    std::string name;
    const char *stored;  // nullptr: the key is missing
    int32_t expected;
};

class ReadInt : public testing::TestWithParam<IntRead> {};

TEST_P(ReadInt, TakesTheWholeNumberAtTheStart)
{
    const IntRead &row = GetParam();
    InFolder folder;
    // The row without a value still gets a file with the right section and a different key, so the
    // default is owed to the missing key and not to a missing section or file.
    folder.put(row.stored ? "[位置]\nよこ=" + QByteArray(row.stored) + "\n" : QByteArray("[位置]\nたて=5\n"));
    EXPECT_EQ(folder.profile().readInt(text("位置"), text("よこ"), 200, folder.path()), row.expected);
}

// A value with text but no leading digits gives 0, while an empty or missing one gives the
// caller's 200. Large numbers wrap modulo 2^32 and are then taken as signed: 99999999999 less 23
// times 4294967296 leaves 1215752191, 2147483648 becomes -2147483648, and -2147483649 becomes
// 2147483647.
const IntRead kIntReads[] = {
    {"Whole", "300", 300},
    {"Fraction", "12.7", 12},
    {"Negative", "-45", -45},
    {"Plus", "+7", 7},
    {"LeadingZeros", "007", 7},
    {"TextAfterDigits", "12abc", 12},
    {"NoDigits", "abc", 0},
    {"SignOnly", "-", 0},
    {"HexIsNotRead", "0x1F", 0},
    {"FullWidthDigitsAreNotRead", "１２", 0},
    {"BlanksInsideQuotes", "\" 42\"", 42},
    {"Empty", "", 200},
    {"EmptyQuotes", "\"\"", 200},
    {"MissingKey", nullptr, 200},
    {"WrapsAtTwoToThe32", "4294967296", 0},
    {"WrapsPastTwoToThe32", "4294967297", 1},
    {"PastTheLargest", "2147483648", std::numeric_limits<int32_t>::min()},
    {"PastTheSmallest", "-2147483649", std::numeric_limits<int32_t>::max()},
    {"ManyDigits", "99999999999", 1215752191},
};
INSTANTIATE_TEST_SUITE_P(Rules, ReadInt, testing::ValuesIn(kIntReads), rowName<IntRead>);

// ---- the 127-byte cut ----

struct Cut {
    std::string name;
    bool shiftJis;           // the file's encoding
    QByteArray storedValue;  // as bytes in the file's encoding
    QString expected;
};

// The unit is taken as raw bytes, so it can be UTF-8 or Shift_JIS; textTimes below decodes its
// unit as UTF-8 and serves for the expected text.
QByteArray bytesTimes(int n, const char *unit) { return QByteArray(unit).repeated(n); }
QString textTimes(int n, const char *unit) { return text(unit).repeated(n); }

// The limit counts bytes in the file's encoding and never splits a character. In UTF-8, あ takes 3
// bytes: 42 of them make 126 and a 43rd would make 129. With "a" in front the total is exactly 127
// and all fit; with "ab" it is 128, so one goes and 125 remain. In Shift_JIS, 漢 takes 2 bytes, so
// 63 fit, and the half-width ｱ takes only 1, so 127 do. Quotes around the value do not count.
std::vector<Cut> cuts()
{
    return {
        {"AsciiLonger", false, bytesTimes(200, "x"), textTimes(127, "x")},
        {"AsciiExact", false, bytesTimes(127, "x"), textTimes(127, "x")},
        {"Utf8ThreeByte", false, bytesTimes(43, "あ"), textTimes(42, "あ")},
        {"Utf8ThreeByteFits", false, "a" + bytesTimes(42, "あ"), "a" + textTimes(42, "あ")},
        {"Utf8ThreeByteOneOver", false, "ab" + bytesTimes(42, "あ"), "ab" + textTimes(41, "あ")},
        {"Utf8FourByte", false, bytesTimes(32, "😀"), textTimes(31, "😀")},
        {"InsideQuotes", false, "\"" + bytesTimes(130, "x") + "\"", textTimes(127, "x")},
        {"ShiftJisDoubleByte", true, bytesTimes(64, "\x8A\xBF"), textTimes(63, "漢")},
        {"ShiftJisOddStart", true, "a" + bytesTimes(64, "\x8A\xBF"), "a" + textTimes(63, "漢")},
        {"ShiftJisSingleByteKana", true, bytesTimes(130, "\xB1"), textTimes(127, "ｱ")},
    };
}

class CutText : public testing::TestWithParam<Cut> {};

TEST_P(CutText, KeepsAtMost127BytesOfWholeCharacters)
{
    const Cut &row = GetParam();
    InFolder folder;
    // The header is written in the same encoding as the value. The lookup for 位置 then depends on
    // that encoding being recognised, and the file is not a mixture of two.
    folder.put((row.shiftJis ? QByteArray("[" SJ_POSITION "]\n") : QByteArray("[位置]\n")) +
               "k=" + row.storedValue + "\n");
    EXPECT_EQ(folder.profile().readString(text("位置"), "k", kDefault, folder.path()), row.expected);
}
INSTANTIATE_TEST_SUITE_P(Values, CutText, testing::ValuesIn(cuts()), rowName<Cut>);

// ---- writing ----

struct Edit {
    std::string name;
    // No value means no file, as in NewFile; an empty view makes a file of zero bytes, as in
    // EmptyFile.
    std::optional<std::string_view> before;
    const char *section;
    const char *key;
    const char *value;
    std::string_view after;
};

class WriteValue : public testing::TestWithParam<Edit> {};

TEST_P(WriteValue, ChangesOnlyWhatItMust)
{
    const Edit &row = GetParam();
    InFolder folder;
    if (row.before)
        folder.put(bytesOf(*row.before));
    ini::Profile &profile = folder.profile();
    ASSERT_TRUE(profile.writeString(text(row.section), text(row.key), text(row.value), folder.path()));
    EXPECT_EQ(folder.contents(), bytesOf(row.after));
    // The byte comparison alone would not show that added quotes come off again: " v " with its
    // blanks is stored inside double quotes and must be read back without them.
    EXPECT_EQ(profile.readString(text(row.section), text(row.key), kDefault, folder.path()), text(row.value));
}

const Edit kEdits[] = {
    {"NewFile", std::nullopt, "位置", "よこ", "300", "[位置]\nよこ=300\n"},
    {"EmptyFile", "", "位置", "よこ", "300", "[位置]\nよこ=300\n"},
    {"ReplaceKeepsEverythingElse", "; settings\n\n[位置]\n  よこ = 1   \nたて=2\n\n[ウインドウ]\n値=False\n",
     "位置", "よこ", "-120", "; settings\n\n[位置]\n  よこ = -120   \nたて=2\n\n[ウインドウ]\n値=False\n"},
    {"ReplaceIgnoresCase", "[Window]\nVALUE=False\n", "window", "value", "True", "[Window]\nVALUE=True\n"},
    {"ReplaceKeepsQuotes", "[a]\nk = \"old\" \n", "a", "k", "new value", "[a]\nk = \"new value\" \n"},
    {"ReplaceFirstOfTwoKeys", "[a]\nk=1\nk=2\n", "a", "k", "9", "[a]\nk=9\nk=2\n"},
    {"ReplaceInFirstOfTwoSections", "[a]\nk=1\n[A]\nk=2\n", "A", "K", "9", "[a]\nk=9\n[A]\nk=2\n"},
    {"ReplaceEmptyValue", "[a]\nk=\n", "a", "k", "v", "[a]\nk=v\n"},
    {"ReplaceBlankValue", "[a]\nk =  \n", "a", "k", "v", "[a]\nk =  v\n"},
    {"ReplaceInUnendedLastLine", "[a]\nk=1", "a", "k", "22", "[a]\nk=22"},
    {"ReplaceWithSameValue", "[a]\nk=1\n", "a", "k", "1", "[a]\nk=1\n"},
    {"NewKeyAfterLastEntry", "[a]\nx=1\n\n; note\n[b]\ny=2\n", "a", "k", "v",
     "[a]\nx=1\nk=v\n\n; note\n[b]\ny=2\n"},
    {"NewKeyInEmptySection", "[a]\n; none yet\n[b]\n", "a", "k", "v", "[a]\nk=v\n; none yet\n[b]\n"},
    {"NewKeyAfterUnendedLastLine", "[a]\nx=1", "a", "k", "v", "[a]\nx=1\nk=v"},
    {"NewKeyAfterUnendedHeader", "[a]", "a", "k", "v", "[a]\nk=v"},
    {"NewSectionAtEnd", "[a]\nx=1\n\n", "b", "k", "v", "[a]\nx=1\n\n[b]\nk=v\n"},
    {"NewSectionAfterUnendedLastLine", "[a]\nx=1", "b", "k", "v", "[a]\nx=1\n[b]\nk=v\n"},
    {"CrLfNewKey", "[a]\r\nx=1\r\n", "a", "k", "v", "[a]\r\nx=1\r\nk=v\r\n"},
    {"CrLfNewSection", "[a]\r\nx=1\r\n", "b", "k", "v", "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
    {"LoneCrNewKey", "[a]\rx=1\r", "a", "k", "v", "[a]\rx=1\rk=v\r"},
    {"LoneCrNewSection", "[a]\rx=1", "b", "k", "v", "[a]\rx=1\r[b]\rk=v\r"},
    {"FirstLineEndDecides", "[a]\r\nx=1\n", "b", "k", "v", "[a]\r\nx=1\n[b]\r\nk=v\r\n"},
    {"BomKept", "\xEF\xBB\xBF[a]\nk=1\n", "a", "k", "2", "\xEF\xBB\xBF[a]\nk=2\n"},
    {"BomOnly", "\xEF\xBB\xBF", "a", "k", "v", "\xEF\xBB\xBF[a]\nk=v\n"},
    {"BlanksAroundValueQuoted", "[a]\n", "a", "k", " v ", "[a]\nk=\" v \"\n"},
    {"QuotedLookingValueQuoted", "[a]\n", "a", "k", "\"v\"", "[a]\nk=\"\"v\"\"\n"},
    {"NamesTrimmed", std::nullopt, " b ", "\tk ", "v", "[b]\nk=v\n"},
    {"NulBytesKept", "[a]\nk=1\n\0\0\n"sv, "a", "k", "2", "[a]\nk=2\n\0\0\n"sv},
    {"InvalidBytesKept", "[a]\nk=1\n\xFF\xFE\n", "a", "k", "2", "[a]\nk=2\n\xFF\xFE\n"},
    {"Utf8FileStaysUtf8", "[a]\nk=1\n", "位置", "よこ", "300", "[a]\nk=1\n[位置]\nよこ=300\n"},
    {"ShiftJisReplace", "[" SJ_POSITION "]\r\n" SJ_ACROSS "=1\r\n", "位置", "よこ", "300",
     "[" SJ_POSITION "]\r\n" SJ_ACROSS "=300\r\n"},
    {"ShiftJisNewKey", "[" SJ_POSITION "]\r\n" SJ_ACROSS "=1\r\n", "位置", "たて", "5",
     "[" SJ_POSITION "]\r\n" SJ_ACROSS "=1\r\n" SJ_DOWN "=5\r\n"},
    {"ShiftJisNewSection", "[" SJ_POSITION "]\r\n" SJ_ACROSS "=1\r\n", "ウインドウ", "値", "True",
     "[" SJ_POSITION "]\r\n" SJ_ACROSS "=1\r\n[" SJ_WINDOW "]\r\n" SJ_VALUE "=True\r\n"},
    {"ShiftJisJapaneseValue", "[" SJ_POSITION "]\n" SJ_ACROSS "=1\n", "位置", "よこ", "表ソ",
     "[" SJ_POSITION "]\n" SJ_ACROSS "=" SJ_HYO SJ_SO "\n"},
    {"ShiftJisBracketAsSecondByte", "[" SJ_ZONE "]\nk=1\n", "ゾーン", "k", "2", "[" SJ_ZONE "]\nk=2\n"},
    {"Latin1ByteInAUtf8FileKeepsItsSections", "; caf\xE9\n[位置]\nよこ=1500\n[ウインドウ]\n", "位置", "たて",
     "750", "; caf\xE9\n[位置]\nよこ=1500\nたて=750\n[ウインドウ]\n"},
    {"Utf8FileWithAShiftJisHeaderReplace", "[位置]\nよこ=1\n[" SJ_WINDOW "]\n値=False\n", "ウインドウ", "値",
     "True", "[位置]\nよこ=1\n[" SJ_WINDOW "]\n値=True\n"},
    {"Utf8FileWithAShiftJisHeaderNewKeyInUtf8", "[位置]\nよこ=1\nたて=2\n[" SJ_WINDOW "]\n", "ウインドウ",
     "値", "表", "[位置]\nよこ=1\nたて=2\n[" SJ_WINDOW "]\n値=表\n"},
    {"ShiftJisFileWithAUtf8LineReplaceInUtf8", "[" SJ_POSITION "]\n" SJ_ACROSS "=1\nk=表\n", "位置", "k",
     "ソ", "[" SJ_POSITION "]\n" SJ_ACROSS "=1\nk=ソ\n"},
    {"ShiftJisFileWithAUtf8LineNewKeyInShiftJis", "[" SJ_POSITION "]\n" SJ_ACROSS "=1\nk=表\n", "位置",
     "たて", "表", "[" SJ_POSITION "]\n" SJ_ACROSS "=1\nk=表\n" SJ_DOWN "=" SJ_HYO "\n"},
    {"ShiftJisFileWithAUtf8HeaderNewSectionInShiftJis", "[位置]\n" SJ_ACROSS "=1\n" SJ_DOWN "=2\n",
     "ウインドウ", "値", "True",
     "[位置]\n" SJ_ACROSS "=1\n" SJ_DOWN "=2\n[" SJ_WINDOW "]\n" SJ_VALUE "=True\n"},
    // ﾂｱ in Shift_JIS is C2 B1, the UTF-8 of ±.
    {"ShiftJisValueThatWouldReadAsUtf8WritesItsLineInUtf8", "[" SJ_POSITION "]\nk = 1  \n", "位置", "k", "ﾂｱ",
     "[" SJ_POSITION "]\nk = ﾂｱ  \n"},
    {"ShiftJisNewLineThatWouldReadAsUtf8IsWrittenInUtf8", "[" SJ_POSITION "]\n", "位置", "k", "ﾂｱ",
     "[" SJ_POSITION "]\nk=ﾂｱ\n"},
    {"MixedFileEachLineInItsOwnEncoding",
     "[" SJ_POSITION "]\n" SJ_ACROSS "=1\n[ウインドウ]\n値=False\n\xE9\n", "位置", "よこ", "表",
     "[" SJ_POSITION "]\n" SJ_ACROSS "=" SJ_HYO "\n[ウインドウ]\n値=False\n\xE9\n"},
};
INSTANTIATE_TEST_SUITE_P(Rules, WriteValue, testing::ValuesIn(kEdits), rowName<Edit>);

// ---- several values in one write ----

TEST(ProfileWriteSeveral, StoresThemAllInOneFile)
{
    InFolder folder;
    folder.put("[ウインドウ]\n値=False\n");
    ASSERT_TRUE(folder.profile().writeStrings({{text("位置"), text("よこ"), "1500"},
                                               {text("位置"), text("たて"), "750"},
                                               {text("ウインドウ"), text("値"), "True"}},
                                              folder.path()));
    EXPECT_EQ(folder.contents(), QByteArray("[ウインドウ]\n値=True\n[位置]\nよこ=1500\nたて=750\n"));
}

TEST(ProfileWriteSeveral, TheLaterOfTwoEntriesForOneKeyWins)
{
    InFolder folder;
    ASSERT_TRUE(folder.profile().writeStrings({{"a", "k", "1"}, {"A", "K", "2"}}, folder.path()));
    EXPECT_EQ(folder.contents(), QByteArray("[a]\nk=2\n"));
}

TEST(ProfileWriteSeveral, OneEntryThatCannotBeStoredStoresNone)
{
    InFolder folder;
    const QByteArray before = "[" SJ_POSITION "]\n" SJ_ACROSS "=1\n";
    folder.put(before);
    EXPECT_FALSE(folder.profile().writeStrings(
        {{text("位置"), text("よこ"), "2"}, {text("位置"), text("たて"), text("😀")}}, folder.path()));
    EXPECT_EQ(folder.contents(), before);
}

// The window's save on a UTF-8 file one of whose lines another editor wrote in Shift_JIS.
TEST(ProfileWriteSeveral, AMixedFileKeepsEachLineInItsEncodingAndGainsNoSection)
{
    InFolder folder;
    folder.put("; 値\n[位置]\nよこ=1500\nたて=750\n\n[" SJ_WINDOW "]\n値=False\n");
    ini::Profile &profile = folder.profile();
    EXPECT_EQ(profile.readInt(text("位置"), text("たて"), 200, folder.path()), 750);
    ASSERT_TRUE(profile.writeStrings({{text("位置"), text("よこ"), "3000"},
                                      {text("位置"), text("たて"), "45"},
                                      {text("ウインドウ"), text("値"), "True"}},
                                     folder.path()));
    EXPECT_EQ(folder.contents(),
              QByteArray("; 値\n[位置]\nよこ=3000\nたて=45\n\n[" SJ_WINDOW "]\n値=True\n"));
}

// ---- writes that cannot be stored ----

struct Refused {
    std::string name;
    std::optional<std::string_view> before;
    const char *section;
    const char *key;
    const char *value;
};

class RefuseWrite : public testing::TestWithParam<Refused> {};

TEST_P(RefuseWrite, ReturnsFalseAndLeavesTheFile)
{
    const Refused &row = GetParam();
    InFolder folder;
    if (row.before)
        folder.put(bytesOf(*row.before));
    EXPECT_FALSE(
        folder.profile().writeString(text(row.section), text(row.key), text(row.value), folder.path()));
    // With no file beforehand there must be none afterwards: a refused write may not leave even an
    // empty file behind.
    EXPECT_EQ(folder.contents(), row.before ? std::optional(bytesOf(*row.before)) : std::nullopt);
}

// Each of these would be read back as something else or could not be written at all. ";k" would
// become a comment, "[k" a header, and "k=j" would be split at its first equals sign; "a]b" would
// end its header after "a". The value "1\n[b]" would start a section of its own. A name of blanks
// is trimmed to nothing, and the emoji has no Shift_JIS form.
const Refused kRefused[] = {
    {"EmptyKey", "[a]\n", "a", "", "v"},
    {"BlankKey", std::nullopt, "a", "  ", "v"},
    {"EmptySection", "[a]\n", "", "k", "v"},
    {"EqualsInKey", "[a]\n", "a", "k=j", "v"},
    {"KeyLikeAComment", "[a]\n", "a", ";k", "v"},
    {"KeyLikeAHeader", "[a]\n", "a", "[k", "v"},
    {"BracketInSection", "[a]\n", "a]b", "k", "v"},
    {"LineBreakInSection", "[a]\n", "a\nb", "k", "v"},
    {"LineBreakInKey", "[a]\n", "a", "k\nj", "v"},
    {"LineBreakInValue", "[a]\nk=1\n", "a", "k", "1\n[b]"},
    {"CarriageReturnInValue", std::nullopt, "a", "k", "1\r2"},
    {"ValueNotInShiftJis", "[" SJ_POSITION "]\n", "位置", "k", "😀"},
    {"KeyNotInShiftJis", "[" SJ_POSITION "]\n", "位置", "😀", "1"},
};
INSTANTIATE_TEST_SUITE_P(Rules, RefuseWrite, testing::ValuesIn(kRefused), rowName<Refused>);

// ---- what is written reads back the same ----

struct StartFile {
    std::string name;
    std::string_view bytes;
};

// The three files differ in what the new value meets: UTF-8, Shift_JIS with CRLF, and a value
// already in single quotes with blanks around the equals sign.
const StartFile kStartFiles[] = {
    {"Utf8", "[位置]\nよこ=1\n"},
    {"ShiftJis", "[" SJ_POSITION "]\r\n" SJ_ACROSS "=1\r\n"},
    {"QuotedBefore", "[位置]\nよこ = 'old'\n"},
};
// These are values that trimming, unquoting or splitting could damage. A tab alone would be
// trimmed away if stored bare, a value already in quotes would lose them, and 表ソ has the backslash
// byte as second byte of both characters in Shift_JIS. Each is tried on each start file, 33 cases
// in all.
const char *const kValues[] = {"True",    "-120",   " padded ", "\"quoted\"", "'single'", "it's",
                               "a=b ; c", "表ソ\\", "",         "\"",         "\t"};

class RoundTrip : public testing::TestWithParam<std::tuple<StartFile, int>> {};

TEST_P(RoundTrip, ReadsBackWhatWasWritten)
{
    const auto &[start, index] = GetParam();
    InFolder folder;
    folder.put(bytesOf(start.bytes));
    const QString value = text(kValues[index]);
    ASSERT_TRUE(folder.profile().writeString(text("位置"), text("よこ"), value, folder.path()));
    EXPECT_EQ(folder.profile().readString(text("位置"), text("よこ"), kDefault, folder.path()), value);
}
INSTANTIATE_TEST_SUITE_P(Values, RoundTrip,
                         testing::Combine(testing::ValuesIn(kStartFiles),
                                          testing::Range(0, int(std::size(kValues)))),
                         [](const auto &row) {
                             // The index stands in for the value, whose quotes and blanks are not
                             // allowed in a test name: the third value on the first file is
                             // Utf8_2.
                             return std::get<0>(row.param).name + "_" +
                                    std::to_string(std::get<1>(row.param));
                         });

// ---- hostile things at the path ----

using Setup = void (*)(const InFolder &, const QString &path);

struct Hostile {
    std::string name;
    const char *fileName;  // under the test's folder
    Setup setup;
    const char *section;
    const char *expected;  // nullptr: the default
    bool writable;
    Setup check = nullptr;  // after the write
    bool needsRoot = false;
};

// The section [b] comes after more than 3 MiB of comment lines of 101 bytes each, far beyond the
// first mebibyte, while [a] is in the first few bytes. One file can thus show both that its start
// is read and that its end is not.
QByteArray bigFile()
{
    QByteArray bytes = "[a]\nk=1\n";
    const QByteArray filler = "; " + QByteArray(98, 'x') + "\n";
    while (bytes.size() < 3 * 1024 * 1024)
        bytes += filler;
    return bytes + "[b]\nk=2\n";
}

QByteArray garbage()
{
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    // A fixed seed gives the same bytes in each run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition.
    uint32_t state = 12345;
    for (char &c : bytes) {
        state = state * 1103515245u + 12345u;
        // The top byte is used because the low bits of such a generator repeat quickly; the lowest
        // one merely alternates.
        c = char(state >> 24);
    }
    return bytes;
}

void makeFolder(const InFolder &, const QString &path) { QDir().mkpath(path); }
void makeFifo(const InFolder &, const QString &path)
{
    // A plain blocking open of a FIFO for reading waits for a writer. None comes here, so a layer
    // that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path), 0644), 0);
}
void makeLoop(const InFolder &, const QString &path)
{
    // The link names itself, so following it never arrives at a file and the system gives up with
    // an error.
    ASSERT_EQ(::symlink(QFile::encodeName(path), QFile::encodeName(path)), 0);
}
void makeDangling(const InFolder &, const QString &path)
{
    // The target is relative to the link's folder. Its own folder "nowhere" does not exist, so
    // there is no place to create the file, in contrast to makeDanglingHere.
    ASSERT_EQ(::symlink("nowhere/kiro-clock.ini", QFile::encodeName(path)), 0);
}
void makeBig(const InFolder &folder, const QString &path) { folder.put(bigFile(), path); }
void makeNuls(const InFolder &folder, const QString &path) { folder.put(QByteArray(4096, '\0'), path); }
void makeGarbage(const InFolder &folder, const QString &path) { folder.put(garbage(), path); }
void makeFileAsFolder(const InFolder &folder, const QString &path)
{
    // The file is put where the path needs a folder: for "file.ini/kiro-clock.ini" it is file.ini
    // that gets written.
    folder.put("[a]\nk=1\n", QFileInfo(path).path());
}
void nothing(const InFolder &, const QString &) {}

// The user nobody, for files and folders that are someone else's; only the superuser can make them.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

void makeOthersFile(const InFolder &folder, const QString &path)
{
    folder.put("[a]\nk=1\n", path);
    ASSERT_EQ(::chown(QFile::encodeName(path), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path), 0640), 0);
}
void ownerAndModeKept(const InFolder &, const QString &path)
{
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path), &info), 0);
    EXPECT_EQ(info.st_uid, kOtherUser);
    EXPECT_EQ(info.st_gid, kOtherGroup);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}
void makeDanglingHere(const InFolder &, const QString &path)
{
    ASSERT_EQ(::symlink("missing.ini", QFile::encodeName(path)), 0);
}
void linkAndTargetThere(const InFolder &folder, const QString &path)
{
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(folder.contents(folder.path("missing.ini")), QByteArray("[a]\nk=written\n"));
}
void makeDanglingIntoOthersFolder(const InFolder &folder, const QString &path)
{
    ASSERT_TRUE(QDir().mkpath(folder.path("theirs")));
    ASSERT_EQ(::chown(QFile::encodeName(folder.path("theirs")), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(::symlink("theirs/kiro-clock.ini", QFile::encodeName(path)), 0);
}

class HostilePath : public testing::TestWithParam<Hostile> {};

// What lies at the path: its type and, for a file, its bytes.
std::pair<mode_t, std::optional<QByteArray>> snapshot(const InFolder &folder, const QString &path)
{
    // lstat looks at the link itself. With stat, a loop or a dangling link would fail and look the
    // same as an empty place.
    struct stat info {};
    if (::lstat(QFile::encodeName(path), &info) != 0)
        return {0, std::nullopt};
    // Only a regular file is opened for its bytes; opening the FIFO here could block the test.
    const bool regular = S_ISREG(info.st_mode);
    return {info.st_mode & S_IFMT, regular ? folder.contents(path) : std::nullopt};
}

TEST_P(HostilePath, ReadsDefaultsAndWritesOnlyWhereItCan)
{
    const Hostile &row = GetParam();
    if (row.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root can make a file or folder another user owns";
    InFolder folder;
    const QString path = folder.path(row.fileName);
    row.setup(folder, path);
    if (HasFatalFailure())
        return;
    ini::Profile &profile = folder.profile();
    const QString expected = row.expected ? text(row.expected) : kDefault;
    EXPECT_EQ(profile.readString(text(row.section), "k", kDefault, path), expected);

    const auto before = snapshot(folder, path);
    EXPECT_EQ(profile.writeString("a", "k", "written", path), row.writable);
    if (row.writable)
        EXPECT_EQ(profile.readString("a", "k", kDefault, path), "written");
    else
        EXPECT_EQ(snapshot(folder, path), before);
    if (row.check)
        row.check(folder, path);
}

const Hostile kHostile[] = {
    {"Folder", "kiro-clock.ini", makeFolder, "a", nullptr, false},
    {"Fifo", "kiro-clock.ini", makeFifo, "a", nullptr, false},
    {"SymlinkLoop", "kiro-clock.ini", makeLoop, "a", nullptr, false},
    {"DanglingSymlink", "kiro-clock.ini", makeDangling, "a", nullptr, false},
    {"NoSuchFolder", "missing/kiro-clock.ini", nothing, "a", nullptr, false},
    {"FileInPlaceOfTheFolder", "file.ini/kiro-clock.ini", makeFileAsFolder, "a", nullptr, false},
    {"BigFileStartIsRead", "kiro-clock.ini", makeBig, "a", "1", false},
    {"BigFilePastOneMebibyteIsNot", "kiro-clock.ini", makeBig, "b", nullptr, false},
    {"OnlyNulBytes", "kiro-clock.ini", makeNuls, "a", nullptr, true},
    {"RandomBytes", "kiro-clock.ini", makeGarbage, "a", nullptr, true},
    {"DanglingSymlinkInOwnFolderMakesTheTarget", "kiro-clock.ini", makeDanglingHere, "a", nullptr, true,
     linkAndTargetThere},
};
INSTANTIATE_TEST_SUITE_P(Files, HostilePath, testing::ValuesIn(kHostile), rowName<Hostile>);

// Only root can hand a file to another user: these rows run as a ctest entry of their own
// (profile_other_owner_test), which skips as a whole for anyone else.
const Hostile kOtherOwner[] = {
    {"AnotherUsersFileKeepsOwnerAndMode", "kiro-clock.ini", makeOthersFile, "a", "1", true, ownerAndModeKept,
     true},
    {"DanglingSymlinkIntoAnotherUsersFolder", "kiro-clock.ini", makeDanglingIntoOthersFolder, "a", nullptr,
     false, nullptr, true},
};
INSTANTIATE_TEST_SUITE_P(OtherOwner, HostilePath, testing::ValuesIn(kOtherOwner), rowName<Hostile>);

// ---- read-only places ----

struct ReadOnly {
    std::string name;
    bool fileExists;
    // Applied only when the row has a file; the row without one leaves it at 0.
    mode_t fileMode;
    mode_t folderMode;
};

class ReadOnlyPlace : public testing::TestWithParam<ReadOnly> {};

TEST_P(ReadOnlyPlace, WriteFailsAndNothingChanges)
{
    const ReadOnly &row = GetParam();
    InFolder folder;
    const QString locked = folder.path("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString path = locked + "/kiro-clock.ini";
    const QByteArray before = "[a]\nk=1\n";
    if (row.fileExists) {
        folder.put(before, path);
        ASSERT_EQ(::chmod(QFile::encodeName(path), row.fileMode), 0);
    }
    // The folder is locked last, since the file could not be created in it afterwards.
    ASSERT_EQ(::chmod(QFile::encodeName(locked), row.folderMode), 0);

    const bool written = folder.profile().writeString("a", "k", "2", path);
    const QString read = folder.profile().readString("a", "k", kDefault, path);
    // Listed while the folder is still locked, hidden names included, so a temporary left by the
    // failed write would show up.
    const QStringList entries =
        QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ::chmod(QFile::encodeName(locked), 0755);  // so the folder can be cleaned up

    EXPECT_FALSE(written);
    EXPECT_EQ(read, row.fileExists ? "1" : kDefault);
    EXPECT_EQ(entries, row.fileExists ? QStringList{"kiro-clock.ini"} : QStringList{});
    EXPECT_EQ(folder.contents(path), row.fileExists ? std::optional(before) : std::nullopt);
}

// Replacing a file by renaming needs write permission on the folder, not on the file. In the first
// row the folder is 0755, so the rename alone would succeed in spite of 0444, and the file's own
// mode has to be respected separately. In the other two it is the folder that forbids new entries.
const ReadOnly kReadOnly[] = {
    {"ReadOnlyFile", true, 0444, 0755},
    {"ReadOnlyFolderWithFile", true, 0644, 0555},
    {"ReadOnlyFolderWithoutFile", false, 0, 0555},
};
INSTANTIATE_TEST_SUITE_P(Places, ReadOnlyPlace, testing::ValuesIn(kReadOnly), rowName<ReadOnly>);

// ---- how the file is handled between calls ----

ino_t inodeOf(const QString &path)
{
    // Gives 0 when there is nothing to look at. stat follows links, so for a link this is the
    // target's inode.
    struct stat info {};
    return ::stat(QFile::encodeName(path), &info) == 0 ? info.st_ino : 0;
}

TEST(ProfileFile, EveryWriteReplacesTheFileEvenWithTheSameValue)
{
    InFolder folder;
    folder.put("[a]\nk=1\n");
    const ino_t before = inodeOf(folder.path());
    ASSERT_TRUE(folder.profile().writeString("a", "k", "1", folder.path()));
    // While a replacement is being prepared the old file still exists, so the two cannot share an
    // inode number. An equal number would mean the file was rewritten in place or not written at
    // all.
    EXPECT_NE(inodeOf(folder.path()), before);
    EXPECT_EQ(folder.contents(), QByteArray("[a]\nk=1\n"));
}

TEST(ProfileFile, WriteKeepsThePermissions)
{
    InFolder folder;
    folder.put("[a]\nk=1\n");
    // An unusual mode on purpose: common umasks give new files 0644 or 0600, so 0604 can hardly
    // appear unless it was copied from the old file.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()), 0604), 0);
    ASSERT_TRUE(folder.profile().writeString("a", "k", "2", folder.path()));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.path()), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
}

TEST(ProfileFile, WriteThroughASymlinkUpdatesItsTarget)
{
    InFolder folder;
    folder.put("[a]\nk=1\n", folder.path("real.ini"));
    ASSERT_EQ(::symlink("real.ini", QFile::encodeName(folder.path())), 0);
    ASSERT_TRUE(folder.profile().writeString("a", "k", "2", folder.path()));
    // Renaming a new file onto the link's own path would turn the link into a file and leave
    // real.ini at k=1; the link has to be resolved before the replacement.
    EXPECT_TRUE(QFileInfo(folder.path()).isSymLink());
    EXPECT_EQ(folder.contents(folder.path("real.ini")), QByteArray("[a]\nk=2\n"));
}

TEST(ProfileFile, ReadsSeeChangesMadeBetweenCalls)
{
    InFolder folder;
    folder.put("[a]\nk=1\n");
    EXPECT_EQ(folder.profile().readInt("a", "k", 0, folder.path()), 1);
    // The new content has the same length and is written into the same file, so a cache that went
    // by size or inode would still answer 1.
    folder.put("[a]\nk=2\n");
    EXPECT_EQ(folder.profile().readInt("a", "k", 0, folder.path()), 2);
    ASSERT_TRUE(QFile::remove(folder.path()));
    // Once the file is gone the answer is the caller's default, not the last value read.
    EXPECT_EQ(folder.profile().readInt("a", "k", 0, folder.path()), 0);
}

TEST(ProfileFile, NoDescriptorStaysOpenOnTheFile)
{
    InFolder folder;
    folder.put("[a]\nk=1\n");
    ini::Profile &profile = folder.profile();
    profile.readString("a", "k", kDefault, folder.path());
    profile.readInt("a", "k", 0, folder.path());
    ASSERT_TRUE(profile.writeString("a", "k", "2", folder.path()));

    // The entries in /proc/self/fd link to resolved paths, so the path to compare must be resolved
    // as well, in case the temporary folder is reached through a link. It is taken after the
    // write, when the path leads to the new file.
    const QString target = QFileInfo(folder.path()).canonicalFilePath();
    const QDir descriptors("/proc/self/fd");
    for (const QString &fd : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        EXPECT_NE(QFileInfo(descriptors.filePath(fd)).symLinkTarget(), target)
            << "descriptor " << fd.toStdString();
}

}  // namespace
