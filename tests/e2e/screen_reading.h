#pragma once
// Reading the clock back from a screenshot of its window: the six digits, the indicators and the
// look of each label, judged against the program's own pictures.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

namespace e2e {

// Places on the window, relative to its top-left corner.
namespace layout {
constexpr QSize kWindowSize{204, 104};
constexpr QPoint firstPairTens{24, 30}, firstPairOnes{42, 30}, secondPairTens{72, 30}, secondPairOnes{90, 30};
constexpr QPoint thirdPairTens{120, 36}, thirdPairOnes{138, 36};
constexpr QPoint Running{162, 36}, Am{162, 24}, Pm{162, 48};
constexpr QPoint LabelCL{27, 72}, LabelTM{45, 72}, LabelStart{66, 72}, LabelStop{111, 72};
constexpr QPoint LabelExit{162, 75}, LabelTop{135, 90}, Caption{21, 18};
constexpr int kLabelHeight = 11, kCaptionHeight = 12;
// Background points that lie under no control.
constexpr QPoint BackgroundTopBand{150, 20}, BackgroundWedge{5, 50};
}  // namespace layout

// What the six digit slots show; -1 where no glyph matches.
struct Face {
    std::array<int, 6> digits{-1, -1, -1, -1, -1, -1};
    bool complete() const;
    int pair(int index) const;  // 0: slots 1-2, 1: slots 4-5, 2: the small slots; -1 if unread
    QString text() const;       // "HH MM SS", '?' for an unread digit
    bool operator==(const Face &other) const { return digits == other.digits; }
};
Face ReadFace(const QImage &shot);
Face FaceOf(int first, int second, int third);  // a face from three two-digit values

enum class Shown { Yes, No, Unclear };
const char *ToString(Shown shown);
Shown AmShown(const QImage &shot);
Shown PmShown(const QImage &shot);
Shown RunningShown(const QImage &shot);

// How a label box looks: hidden (the background shows), plain (orange on black), selected (black on red).
enum class Look { Hidden, Plain, Selected, Other };
const char *ToString(Look look);
Look LookOfLabel(const QImage &shot, QPoint leftTop);

// True when `area` of the screenshot equals the same area of the window's own background.
bool ShowsBackground(const QImage &shot, const QRect &area);

}  // namespace e2e
