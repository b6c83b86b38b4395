// The copy a new settings file starts as: the start file byte for byte, a file the user can write,
// and nothing when there is nothing to copy or the file is already there.
#include "profile_files.h"

#include <QDir>
#include <sys/stat.h>

using profile_test::bytesOf;
using profile_test::InFolder;

namespace {

// Shift_JIS with CRLF line ends, a comment and a section the program does not know.
constexpr std::string_view kStart = "; \x8E\x9E\x8C\x76\r\n[\x88\xCA\x92\x75]\r\n\x82\xE6\x82\xB1=3000\r\n"
                                    "[memo]\r\nx=1\r\n";

enum class Start { File, ReadOnlyFile, None, Folder, TooBig };

struct Copy {
    std::string name;
    Start start;
    std::optional<std::string_view> alreadyThere;  // the new file's path holds this already
    bool ok;
    std::optional<std::string_view> after;  // the new file afterwards; none: no file
};

void PrintTo(const Copy &row, std::ostream *os) { *os << row.name; }

QByteArray tooBig() { return "[a]\nk=1\n" + QByteArray(2 * 1024 * 1024, ';') + "\n"; }

class CopyStartFile : public testing::TestWithParam<Copy> {};

TEST_P(CopyStartFile, CopiesWholeOrNotAtAll)
{
    const Copy &row = GetParam();
    InFolder folder;
    const QString start = folder.path("start.ini");
    const QString path = folder.path("home/kiro-clock.ini");
    ASSERT_TRUE(QDir().mkpath(folder.path("home")));
    if (row.start == Start::File || row.start == Start::ReadOnlyFile)
        folder.put(bytesOf(kStart), start);
    if (row.start == Start::ReadOnlyFile) {
        ASSERT_EQ(::chmod(QFile::encodeName(start), 0444), 0);
    }
    if (row.start == Start::Folder) {
        ASSERT_TRUE(QDir().mkpath(start));
    }
    if (row.start == Start::TooBig)
        folder.put(tooBig(), start);
    if (row.alreadyThere)
        folder.put(bytesOf(*row.alreadyThere), path);

    EXPECT_EQ(folder.profile().copyFile(start, path), row.ok);
    EXPECT_EQ(folder.contents(path), row.after ? std::optional(bytesOf(*row.after)) : std::nullopt);
    const QStringList expected = row.after ? QStringList{"kiro-clock.ini"} : QStringList{};
    EXPECT_EQ(QDir(folder.path("home")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              expected);
    // The copy is the user's to write, whatever the start file's mode.
    if (row.after) {
        EXPECT_TRUE(folder.profile().writeString("memo", "x", "2", path));
    }
}

const Copy kCopies[] = {
    {"ByteForByte", Start::File, std::nullopt, true, kStart},
    {"ReadOnlyStartFileGivesAWritableCopy", Start::ReadOnlyFile, std::nullopt, true, kStart},
    {"FileAlreadyThereIsLeftAlone", Start::File, "[a]\nk=2\n", true, "[a]\nk=2\n"},
    {"NoStartFile", Start::None, std::nullopt, true, std::nullopt},
    {"UnreadableStartGaveNothingToKeep", Start::Folder, std::nullopt, true, std::nullopt},
    {"StartFileTooBigToCopyWhole", Start::TooBig, std::nullopt, false, std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Starts, CopyStartFile, testing::ValuesIn(kCopies),
                         [](const testing::TestParamInfo<Copy> &row) { return row.param.name; });

}  // namespace
