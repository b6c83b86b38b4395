#include "ui/accessibility.h"

#include "ui/clock_window.h"
#include "ui/digit_glyphs.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The digit a slot shows, told by the glyph it was given.
QChar DigitShown(const QImage &picture)
{
    // Copies of a QImage share its cache key until one is modified, so no pixels are compared; a
    // picture not from Glyph gives '?'.
    for (int n = 0; n < 10; ++n)
        if (Glyph(n).cacheKey() == picture.cacheKey())
            return QChar('0' + n);
    return '?';
}

template <typename Slot> QChar SlotShown(const ClockWindow &window, const char *role)
{
    return DigitShown(WindowPart<Slot>(window, role)->shownImage());
}

template <typename Slot> QString PairShown(const ClockWindow &window, const char *tens, const char *ones)
{
    return QString(SlotShown<Slot>(window, tens)) + SlotShown<Slot>(window, ones);
}

bool Shown(const ClockWindow &window, const char *role) { return WindowPart<Control>(window, role)->shown(); }

}  // namespace

QString FaceReading(const ClockWindow &window)
{
    const QString first = PairShown<PictureBox>(window, "firstPairTens", "firstPairOnes");
    const QString second = PairShown<PictureBox>(window, "secondPairTens", "secondPairOnes");
    const QString third = PairShown<ImageBox>(window, "thirdPairTens", "thirdPairOnes");
    const ClockModel &model = window.state();
    if (model.mode() == ClockModel::Mode::Clock && !model.isCounting())
        return first + ':' + second + ':' + third;
    if (model.isCounting() || third == QLatin1String("00"))
        return first + ':' + second;
    return first + ':' + second + '.' + third;
}

QString FaceDescription(const ClockWindow &window)
{
    QStringList meanings;
    if (Shown(window, "amIndicator"))
        meanings << QCoreApplication::translate("FaceReading", "AM");
    if (Shown(window, "pmIndicator"))
        meanings << QCoreApplication::translate("FaceReading", "PM");
    const ClockModel &model = window.state();
    if (model.isCounting())
        meanings << QCoreApplication::translate("FaceReading", "timing in progress");
    else if (model.run() == ClockModel::Run::Ringing)
        meanings << QCoreApplication::translate("FaceReading", "countdown finished, alarm ringing");
    //: Between two things the face tells, as in "PM, timing in progress".
    return meanings.join(QCoreApplication::translate("FaceReading", ", "));
}
