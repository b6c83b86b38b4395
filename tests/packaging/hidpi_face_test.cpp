// The face at QT_SCALE_FACTOR=2: every picture is the 1x picture with each pixel as a 2x2 block,
// while the labels are drawn at the finer size rather than enlarged.
#include "assets/pictures.h"
#include "ui/clock_window_fixture.h"

#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kScale = 2;

struct Region {
    const char *name;
    QPoint place;  // logical pixels
    QImage picture;
};

QImage Stretched(const QImage &picture, QSize size)
{
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Back to front, as the window stacks them: image boxes, then picture boxes (firstPairTens in front).
std::vector<Region> RegionsOf(int h, int m, int s)
{
    const QSize small(18, 29);
    std::vector<Region> regions = {
        {"colon rightColon", {108, 36}, Stretched(assets::ColonPicture(), {12, 29})},
        {"seconds ones thirdPairOnes", {138, 36}, Stretched(assets::GlyphPicture(s % 10), small)},
        {"seconds tens thirdPairTens", {120, 36}, Stretched(assets::GlyphPicture(s / 10), small)},
    };
    if (h > 11)
        regions.push_back({"PM pmIndicator", {162, 48}, assets::PmPicture()});
    else
        regions.push_back({"AM amIndicator", {162, 24}, assets::AmPicture()});
    const std::vector<Region> front = {
        {"minutes ones secondPairOnes", {90, 30}, assets::GlyphPicture(m % 10)},
        {"minutes tens secondPairTens", {72, 30}, assets::GlyphPicture(m / 10)},
        {"left colon", {60, 30}, assets::ColonPicture()},
        {"hours ones firstPairOnes", {42, 30}, assets::GlyphPicture(h % 10)},
        {"hours tens firstPairTens", {24, 30}, assets::GlyphPicture(h / 10)},
    };
    regions.insert(regions.end(), front.begin(), front.end());
    return regions;
}

// The face as the 1x pictures make it, each pixel then repeated as a kScale x kScale block.
QImage ExpectedFace(const std::vector<Region> &regions)
{
    QImage face = assets::BackgroundPicture().convertToFormat(QImage::Format_RGB32);
    {
        QPainter p(&face);
        for (const Region &r : regions)
            p.drawImage(r.place, r.picture);
    }
    QImage doubled(face.size() * kScale, QImage::Format_RGB32);
    for (int y = 0; y < doubled.height(); ++y)
        for (int x = 0; x < doubled.width(); ++x)
            doubled.setPixel(x, y, face.pixel(x / kScale, y / kScale));
    return doubled;
}

QRect Device(const QRect &logical) { return {logical.topLeft() * kScale, logical.size() * kScale}; }

std::vector<const Label *> VisibleLabels(const ClockWindow &f)
{
    std::vector<const Label *> shown;
    for (const char *role : {"modeCaption", "exitButton", "topmostSwitch", "clockModeButton",
                             "timerModeButton", "startButton", "stopClearButton"})
        if (const Label *label = LabelOf(f, role); label && label->shown())
            shown.push_back(label);
    return shown;
}

// Text drawn at the device size has detail finer than a block; text enlarged from 1x has none.
bool HasDetailFinerThanBlocks(const QImage &shot, const QRect &area)
{
    for (int y = area.top(); y + 1 <= area.bottom(); y += kScale)
        for (int x = area.left(); x + 1 <= area.right(); x += kScale) {
            const QRgb corner = shot.pixel(x, y);
            if (shot.pixel(x + 1, y) != corner || shot.pixel(x, y + 1) != corner ||
                shot.pixel(x + 1, y + 1) != corner)
                return true;
        }
    return false;
}

QString Hex(QRgb c) { return QString("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

struct FaceCase {
    fake::Time time;
};

class HiDpiFaceTest : public ClockWindowTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(HiDpiFaceTest, PicturesArePixelDoubledAndLabelsAreFine)
{
    const fake::Time t = GetParam().time;
    fakes.timeOfDay.time = t;
    ClockWindow &f = window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.devicePixelRatioF(), double(kScale)) << "run with QT_SCALE_FACTOR=2";

    const QPixmap grabbed = f.grab();
    ASSERT_EQ(grabbed.devicePixelRatio(), double(kScale));
    ASSERT_EQ(grabbed.size(), QSize(408, 208));
    const QImage shot = grabbed.toImage().convertToFormat(QImage::Format_RGB32);

    const std::vector<Region> regions = RegionsOf(t.h, t.m, t.s);
    const QImage expected = ExpectedFace(regions);
    const std::vector<const Label *> labels = VisibleLabels(f);

    // Each differing pixel counts against the front-most region it lies in, else the background.
    struct Tally {
        int count = 0;
        QPoint first;
        QRgb got = 0, wanted = 0;
    };
    std::vector<Tally> tallies(regions.size() + 1);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QPoint at(x, y);
            bool underLabel = false;
            for (const Label *label : labels)
                underLabel = underLabel || Device(label->geometry()).contains(at);
            if (underLabel || shot.pixel(at) == expected.pixel(at))
                continue;
            size_t owner = regions.size();
            for (size_t i = regions.size(); i-- > 0;)
                if (Device(QRect(regions[i].place, regions[i].picture.size())).contains(at)) {
                    owner = i;
                    break;
                }
            Tally &tally = tallies[owner];
            if (tally.count++ == 0) {
                tally.first = at;
                tally.got = shot.pixel(at);
                tally.wanted = expected.pixel(at);
            }
        }
    for (size_t i = 0; i < tallies.size(); ++i) {
        const Tally &tally = tallies[i];
        EXPECT_EQ(tally.count, 0) << (i < regions.size() ? regions[i].name : "background")
                                  << ": first at device pixel " << tally.first.x() << "," << tally.first.y()
                                  << " is " << qPrintable(Hex(tally.got)) << ", expected "
                                  << qPrintable(Hex(tally.wanted));
    }

    ASSERT_FALSE(labels.empty());
    for (const Label *label : labels)
        EXPECT_TRUE(HasDetailFinerThanBlocks(shot, Device(label->geometry())))
            << "label " << qPrintable(label->caption()) << " looks enlarged from the 1x text";
}

// One face in the morning, one in the evening: AM and PM, and all ten glyphs between them.
INSTANTIATE_TEST_SUITE_P(Times, HiDpiFaceTest,
                         ::testing::Values(FaceCase{{9, 15, 37}}, FaceCase{{20, 48, 26}}),
                         [](const ::testing::TestParamInfo<FaceCase> &row) {
                             const fake::Time when = row.param.time;
                             return QString("At%1%2%3")
                                 .arg(when.h, 2, 10, QLatin1Char('0'))
                                 .arg(when.m, 2, 10, QLatin1Char('0'))
                                 .arg(when.s, 2, 10, QLatin1Char('0'))
                                 .toStdString();
                         });

// A slot drawn straight onto the window carries the same device pixels as its repaint: the 1x
// picture, each pixel a 2x2 block, at twice its place.
using HiDpiStraightDrawingTest = ClockWindowTest;

TEST_F(HiDpiStraightDrawingTest, PutPixelsAreTheRepaintedPixels)
{
    fakes.timeOfDay.time = {9, 15, 37};
    ClockWindow &f = window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // A count-up in clock mode, with the AM sign of 09:15:37 beside it.
    pressKey();  // in clock mode a key shows START
    clickLabel("startButton");
    ASSERT_EQ(FaceOf(f), "00 00 00");
    QCoreApplication::processEvents();
    fakes.windowSystem.acceptPuts = true;
    wakeRunAfter(9 * 60000 + 42 * 1000 + 860);  // all but firstPairTens; firstPairOnes and secondPairOnes lie
                                                // partly under others
    ASSERT_EQ(FaceOf(f), "09 42 86");
    const QImage shot = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(fakes.windowSystem.puts.size(), 1u);  // one change, one put
    for (const fake::PutCall &put : fakes.windowSystem.puts) {
        const QRect device(put.place, put.pixels.size());
        SCOPED_TRACE(QString("put at %1,%2").arg(put.place.x()).arg(put.place.y()).toStdString());
        EXPECT_EQ(put.place.x() % kScale + put.place.y() % kScale, 0);
        EXPECT_EQ(put.pixels, shot.copy(device));
    }
}

}  // namespace
