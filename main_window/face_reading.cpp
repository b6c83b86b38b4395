/*
 * Turns what the window is showing into text: the digits are recovered by matching each slot's
 * picture to the ten glyphs, and the AM, PM and timer marks by whether their boxes are visible.
 * Only the layout and the meaning of the timer mark depend on the form's mode flags.
 */
#include "main_window/accessibility.h"

#include "main_window/form1.h"
#include "main_window/form2.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The digit a slot shows, told by the glyph it was given.
QChar DigitShown(const QImage &picture)
{
    // Copies of a QImage share its cacheKey until one is modified, so this finds only pictures set
    // straight from Glyph(); an equal image built separately reads as '?'.
    for (int n = 0; n < 10; ++n)
        if (Glyph(n).cacheKey() == picture.cacheKey())
            return QChar('0' + n);
    return '?';
}

template <typename Slot> QString PairShown(const Slot *tens, const Slot *ones)
{
    return QString(DigitShown(tens->Picture())) + DigitShown(ones->Picture());
}

}  // namespace

QString FaceReading(const Form1 &f)
{
    const QString first = PairShown(f.Picture1, f.Picture2);
    const QString second = PairShown(f.Picture4, f.Picture5);
    const QString third = PairShown(f.Image1, f.Image2);
    if (!f.TimerMode && !f.Running)
        return first + ':' + second + ':' + third;
    // With slots 05, 30 and 47, a running timer reads 05:30 and a stopped one 05:30.47.
    if (f.Running || third == QLatin1String("00"))
        return first + ':' + second;
    return first + ':' + second + '.' + third;
}

QString FaceDescription(const Form1 &f)
{
    QStringList meanings;
    if (f.Picture9->Visible())
        meanings << QCoreApplication::translate("FaceReading", "AM");
    if (f.Picture10->Visible())
        meanings << QCoreApplication::translate("FaceReading", "PM");
    if (f.Picture6->Visible())
        meanings << (f.Running
                         ? QCoreApplication::translate("FaceReading", "timer running")
                         : QCoreApplication::translate("FaceReading", "countdown finished, alarm ringing"));
    //: Between two things the face tells, as in "PM, timer running".
    return meanings.join(QCoreApplication::translate("FaceReading", ", "));
}
