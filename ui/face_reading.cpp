#include "ui/accessibility.h"

#include "ui/clock_window.h"
#include "ui/digit_glyphs.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The digit a slot shows, told by the glyph it was given.
QChar DigitShown(const QImage &picture)
{
    for (int n = 0; n < 10; ++n)
        if (Glyph(n).cacheKey() == picture.cacheKey())
            return QChar('0' + n);
    return '?';
}

template <typename Slot> QString PairShown(const Slot *tens, const Slot *ones)
{
    return QString(DigitShown(tens->shownImage())) + DigitShown(ones->shownImage());
}

}  // namespace

QString FaceReading(const ClockWindow &f)
{
    const QString first = PairShown(f.firstPairTens, f.firstPairOnes);
    const QString second = PairShown(f.secondPairTens, f.secondPairOnes);
    const QString third = PairShown(f.thirdPairTens, f.thirdPairOnes);
    const ClockModel &model = f.state();
    if (model.mode() == ClockModel::Mode::Clock && !model.isCounting())
        return first + ':' + second + ':' + third;
    if (model.isCounting() || third == QLatin1String("00"))
        return first + ':' + second;
    return first + ':' + second + '.' + third;
}

QString FaceDescription(const ClockWindow &f)
{
    QStringList meanings;
    if (f.amIndicator->shown())
        meanings << QCoreApplication::translate("FaceReading", "AM");
    if (f.pmIndicator->shown())
        meanings << QCoreApplication::translate("FaceReading", "PM");
    const ClockModel &model = f.state();
    if (model.isCounting())
        meanings << QCoreApplication::translate("FaceReading", "timing in progress");
    else if (model.run() == ClockModel::Run::Ringing)
        meanings << QCoreApplication::translate("FaceReading", "countdown finished, alarm ringing");
    //: Between two things the face tells, as in "PM, timing in progress".
    return meanings.join(QCoreApplication::translate("FaceReading", ", "));
}
