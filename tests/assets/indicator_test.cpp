/*
 * Checks the running indicator and the AM and PM pictures: frame lines, hazard stripes, text
 * colours and the shapes of the characters. Lines of pixels are turned into run lengths by
 * runsAlong, and text areas into ink patterns by inkPattern. A kanji is compared with the same
 * character drawn from the misaki font, and those comparisons are skipped where that font is not
 * installed. The AM and PM tests share the tables kIndicators and kText, whose rows supply the
 * pictures and the areas to look at.
 */
#include "assets/pictures.h"
#include "support/pixels.h"
#include "support/row_name.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QRawFont>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

using namespace pixels;

namespace {

bool isBrightRed(Rgb c) { return c.r >= 238 && c.g <= 8 && c.b <= 8; }

// Narrower than isBrightRed: the cap of 253 keeps out pure red, which the frame of the running
// indicator may use.
bool isHazardRed(Rgb c) { return c.r >= 238 && c.r <= 253 && c.g <= 8 && c.b <= 8; }

// The ink pattern inside an area, cut to its bounding box; '#' ink, '.' none.
std::vector<std::string> inkPattern(const QImage &img, const QRect &area, auto isInk)
{
    // Starts as a null rectangle, which a union ignores, so the first ink pixel sets the box and
    // later ones widen it. Without ink its bottom stays above its top, the loop below does not run
    // and the result is empty.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(at(img, x, y)))
                box |= QRect(x, y, 1, 1);
    std::vector<std::string> rows;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        std::string row;
        for (int x = box.left(); x <= box.right(); ++x)
            row += isInk(at(img, x, y)) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The character as the 8-pixel misaki font draws it, or nothing when the font is not installed.
std::vector<std::string> misakiPattern(QChar ch)
{
    // Static, so the font is registered once and later calls reuse its id, including the negative
    // id of a failed load.
    static const int id =
        QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/misaki/misaki_gothic.ttf");
    if (id < 0)
        return {};
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(8);
    // Without smoothing each pixel is either pen or ground, which gives a clean pattern to compare
    // with the picture's ink.
    font.setStyleStrategy(QFont::NoAntialias);
    QImage cell(12, 12, QImage::Format_RGB32);
    cell.fill(Qt::black);
    QPainter p(&cell);
    p.setFont(font);
    p.setPen(Qt::white);
    // drawText places the baseline, so the ascent is added to put the top of the character near
    // row 2. The exact place does not matter, since inkPattern cuts the margin away.
    p.drawText(QPointF(2, 2 + QRawFont::fromFont(font).ascent()), QString(ch));
    p.end();
    return inkPattern(cell, cell.rect(), [](Rgb c) { return c.r > 128; });
}

// The skip returns from this function alone, and the calling test runs on to its next statement.
// Both patterns are cut to their ink, so a character shifted within its area still matches.
void expectReadsAs(const QImage &img, const QRect &area, QChar ch)
{
    const std::vector<std::string> want = misakiPattern(ch);
    if (want.empty())
        GTEST_SKIP() << "misaki font not installed";
    EXPECT_EQ(inkPattern(img, area, [](Rgb c) { return !isBlack(c); }), want)
        << "area at column " << area.left() << " should read as U+" << std::hex << int(ch.unicode());
}

// Lengths of the alternating runs of red and not-red along a line of pixels.
struct Runs {
    // Which colour came first is not kept. Two red pixels, one black and one red give red {2, 1}
    // and gap {1}.
    std::vector<int> red, gap;
};

Runs runsAlong(const QImage &img, QPoint from, QPoint step, int length)
{
    Runs runs;
    bool inRed = false;
    for (int i = 0; i < length; ++i) {
        const QPoint p = from + step * i;
        const bool red = isBrightRed(at(img, p.x(), p.y()));
        std::vector<int> &list = red ? runs.red : runs.gap;
        // The first pixel needs its own case: inRed starts as false, so a line that begins with a
        // gap would otherwise add to an empty list.
        if (i == 0 || red != inRed)
            list.push_back(0);
        ++list.back();
        inRed = red;
    }
    return runs;
}

// ---- running indicator ------------------------------------------------------------------------

struct FrameLine {
    const char *what;
    QPoint from, step;
    int length;
};

class RunningFrameLine : public testing::TestWithParam<FrameLine> {};

TEST_P(RunningFrameLine, IsRedDashesWithShortBlackGaps)
{
    const FrameLine &line = GetParam();
    const QImage img = assets::RunningPicture();
    ASSERT_EQ(img.size(), QSize(33, 17));
    const Runs runs = runsAlong(img, line.from, line.step, line.length);
    EXPECT_GE(runs.gap.size(), 2u);
    // Dashes cut off by the ends of the line are held to the same length as the others.
    for (int n : runs.red) {
        EXPECT_GE(n, 4);
        EXPECT_LE(n, 5);
    }
    for (int n : runs.gap) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 2);
    }
    // runsAlong counts anything that is not bright red as a gap, so this pass makes sure that the
    // gaps are black and not some other shade.
    for (int i = 0; i < line.length; ++i) {
        const QPoint p = line.from + line.step * i;
        const Rgb c = at(img, p.x(), p.y());
        EXPECT_TRUE(isBrightRed(c) || isBlack(c)) << p.x() << "," << p.y() << " " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(OuterFrame, RunningFrameLine,
                         testing::Values(FrameLine{"top", {0, 0}, {1, 0}, 33},
                                         FrameLine{"bottom", {0, 16}, {1, 0}, 33},
                                         FrameLine{"left", {0, 0}, {0, 1}, 17},
                                         FrameLine{"right", {32, 0}, {0, 1}, 17}),
                         [](const auto &row) { return RowName(row.param.what); });

TEST(Running, InnerBottomRowIsDarkerRed)
{
    const QImage img = assets::RunningPicture();
    const int dark =
        countIf(img, cells(2, 15, 30, 15), [](Rgb c) { return c.r >= 110 && c.r <= 170 && c.g <= 8; });
    const int black = countIf(img, cells(2, 15, 30, 15), isBlack);
    EXPECT_GE(dark, 15);
    // The two ranges cannot overlap, so a sum of 29, the full width from column 2 to 30, leaves no
    // pixel of another colour.
    EXPECT_EQ(dark + black, 29);
    EXPECT_GE(black, 1);
}

TEST(Running, KanjiOnlyInTheirRowsAndColumns)
{
    const QImage img = assets::RunningPicture();
    const QRect text = cells(4, 5, 29, 12);
    // Stops at row 14 because row 15 holds the darker red line tested above.
    for (int y = 2; y <= 14; ++y) {
        for (int x = 2; x <= 30; ++x) {
            const Rgb c = at(img, x, y);
            if (!text.contains(x, y)) {
                EXPECT_TRUE(isBlack(c)) << x << "," << y;
            } else if (!isBlack(c)) {
                EXPECT_TRUE(c.r >= 110 && c.r <= 175 && c.g >= 60 && c.g <= 100 && c.b <= 10)
                    << x << "," << y << " " << c;
            }
        }
    }
}

struct Kanji {
    const char *what;
    QRect area;
    QChar kanji;
};

class RunningKanji : public testing::TestWithParam<Kanji> {};

// Together they read "timing in progress".
TEST_P(RunningKanji, ReadsAsListed)
{
    expectReadsAs(assets::RunningPicture(), GetParam().area, GetParam().kanji);
}

// Each area is 8 x 8, the size of a character in the font, with one column between neighbours: 4
// to 11, 13 to 20 and 22 to 29.
INSTANTIATE_TEST_SUITE_P(Kanji, RunningKanji,
                         testing::Values(Kanji{"first", cells(4, 5, 11, 12), QChar(u'計')},
                                         Kanji{"second", cells(13, 5, 20, 12), QChar(u'測')},
                                         Kanji{"third", cells(22, 5, 29, 12), QChar(u'中')}),
                         [](const auto &row) { return RowName(row.param.what); });

// ---- AM / PM ----------------------------------------------------------------------------------

struct Indicator {
    const char *name;
    // A function instead of an image, so the picture is fetched inside the running test and not
    // when the table is built.
    QImage (*picture)();
};

const std::vector<Indicator> kIndicators = {{"Am", assets::AmPicture}, {"Pm", assets::PmPicture}};

TEST(AmPm, SameSizeSameHazardBlock)
{
    const QImage am = assets::AmPicture(), pm = assets::PmPicture();
    ASSERT_EQ(am.size(), QSize(34, 17));
    ASSERT_EQ(pm.size(), QSize(34, 17));
    EXPECT_EQ(am.cacheKey(), assets::AmPicture().cacheKey());
    // Since the blocks match pixel for pixel, the stripe test further down reads the AM picture
    // alone.
    EXPECT_EQ(am.copy(cells(25, 0, 33, 16)), pm.copy(cells(25, 0, 33, 16)));
}

class AmPmIndicator : public testing::TestWithParam<Indicator> {};

TEST_P(AmPmIndicator, FrameLinesAreTheSameDarkShade)
{
    const QImage img = GetParam().picture();
    ASSERT_EQ(img.size(), QSize(34, 17));
    // The frame stops at column 24, where the hazard block begins. Its shade is too bright for
    // isBlack and would count as ink, so the areas in kText start at column 1 and keep to rows 1
    // to 15.
    for (const QRect &line : {cells(0, 0, 24, 0), cells(0, 16, 24, 16), cells(0, 0, 0, 16)})
        EXPECT_EQ(countIf(img, line,
                          [](Rgb c) {
                              return distance(c, {40, 32, 23}) <= 8;
                          }),
                  line.width() * line.height());
}

// capital columns: about 4 to 9 and 14 to 20
TEST_P(AmPmIndicator, CapitalsStayInTheirColumns)
{
    const QImage img = GetParam().picture();
    EXPECT_EQ(countIf(img, cells(1, 11, 2, 15), [](Rgb c) { return !isBlack(c); }), 0);
    EXPECT_EQ(countIf(img, cells(22, 11, 24, 15), [](Rgb c) { return !isBlack(c); }), 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, AmPmIndicator, testing::ValuesIn(kIndicators),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(AmPm, HazardStripesRunDownToTheLeft)
{
    const QImage img = assets::AmPicture();
    for (int y = 0; y < 17; ++y) {
        std::vector<int> blacks;
        for (int x = 25; x <= 33; ++x) {
            const Rgb c = at(img, x, y);
            ASSERT_TRUE(isBlack(c) || isHazardRed(c)) << x << "," << y << " " << c;
            if (isBlack(c))
                blacks.push_back(x);
        }
        ASSERT_FALSE(blacks.empty()) << "row " << y;
        // Nine columns hold one or two blacks at this spacing, such as 25 and 30, or 29 alone. A
        // row with one black has nothing to compare here and relies on the diagonal check below.
        for (std::size_t i = 1; i < blacks.size(); ++i)
            EXPECT_EQ(blacks[i] - blacks[i - 1], 5) << "row " << y;
        if (y > 0) {
            // Each pixel must match the one above and to its right, so black at (30, 4) needs
            // black at (31, 3). The loop ends at 32 because x + 1 must stay within the 34 columns.
            for (int x = 25; x <= 32; ++x)
                EXPECT_EQ(blackAt(img, x, y), blackAt(img, x + 1, y - 1)) << x << "," << y;
        }
    }
}

struct TextArea {
    const char *what;
    QRect area;
    QChar am, pm;  // a kanji, or a null character for a capital
};

// Tests below pick rows by index, so the order matters: 0 and 1 are the kanji, 2 and 3 the
// capitals.
const std::vector<TextArea> kText = {
    {"first kanji", cells(1, 1, 11, 10), u'午', u'午'},
    {"second kanji", cells(12, 1, 24, 10), u'前', u'後'},
    {"first capital", cells(1, 11, 11, 15), {}, {}},
    {"second capital", cells(12, 11, 24, 15), {}, {}},
};

class AmPmKanji : public testing::TestWithParam<TextArea> {};

TEST_P(AmPmKanji, ReadAsMorningAndAfternoon)
{
    const TextArea &t = GetParam();
    expectReadsAs(assets::AmPicture(), t.area, t.am);
    expectReadsAs(assets::PmPicture(), t.area, t.pm);
}

// The areas that hold a kanji.
INSTANTIATE_TEST_SUITE_P(Areas, AmPmKanji, testing::Values(kText[0], kText[1]),
                         [](const auto &row) { return RowName(row.param.what); });

TEST(AmPm, CapitalsDifferOnlyInTheFirstLetter)
{
    const auto ink = [](Rgb c) { return !isBlack(c); };
    const QImage am = assets::AmPicture(), pm = assets::PmPicture();
    const auto amFirst = inkPattern(am, kText[2].area, ink), pmFirst = inkPattern(pm, kText[2].area, ink);
    const auto amSecond = inkPattern(am, kText[3].area, ink), pmSecond = inkPattern(pm, kText[3].area, ink);
    EXPECT_NE(amFirst, pmFirst) << "A and P";
    EXPECT_EQ(amSecond, pmSecond) << "M in both";
}

struct Capital {
    const char *what;
    Indicator indicator;
    QRect area;
};

class AmPmCapital : public testing::TestWithParam<Capital> {};

TEST_P(AmPmCapital, IsFiveRowsHighAndFourToSevenWide)
{
    const auto letter =
        inkPattern(GetParam().indicator.picture(), GetParam().area, [](Rgb c) { return !isBlack(c); });
    // Has to stop the test, because an area without ink gives no rows and letter[0] would not
    // exist. The rows share one width, so the first one stands for the whole letter.
    ASSERT_EQ(letter.size(), 5u) << "capitals are five rows high";
    EXPECT_GE(letter[0].size(), 4u);
    EXPECT_LE(letter[0].size(), 7u);
}

// The M of PM needs no row, as the test above finds it equal to the M of AM.
INSTANTIATE_TEST_SUITE_P(Letters, AmPmCapital,
                         testing::Values(Capital{"A of AM", kIndicators[0], kText[2].area},
                                         Capital{"P of PM", kIndicators[1], kText[2].area},
                                         Capital{"M of AM", kIndicators[0], kText[3].area}),
                         [](const auto &row) { return RowName(row.param.what); });

class AmPmText : public testing::TestWithParam<std::tuple<Indicator, TextArea>> {};

TEST_P(AmPmText, IsOrangeAndStaysInItsPlace)
{
    const auto &[indicator, t] = GetParam();
    const QImage img = indicator.picture();
    const int inked = countIf(img, t.area, [](Rgb c) { return !isBlack(c); });
    const int orange = countIf(
        img, t.area, [](Rgb c) { return c.r >= 160 && c.r <= 232 && c.g >= 85 && c.g <= 135 && c.b <= 10; });
    // Without a minimum an empty area would pass, with zero orange pixels out of zero inked ones.
    EXPECT_GE(inked, 8) << t.what;
    EXPECT_EQ(orange, inked) << t.what;
}

INSTANTIATE_TEST_SUITE_P(Areas, AmPmText,
                         testing::Combine(testing::ValuesIn(kIndicators), testing::ValuesIn(kText)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    RowName(std::get<1>(row.param).what);
                         });

}  // namespace
