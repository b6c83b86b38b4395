#pragma once
// What assistive technology (Qt's accessibility layer, AT-SPI on Linux) sees of the window: a window
// named after the program, the labels as buttons (the mode caption as text), and the face as a text
// that reads as the digits do. Nothing is computed while no assistive technology listens.
#include <QString>
#include <QWidget>

class ClockWindow;
class Label;

// Installs the factory of the window's interfaces, once per process: before the first control
// exists, so that none is given Qt's plain interface.
void InstallAccessibility();
// Starts telling a listener of each change of the window's face, at most once a second.
void AnnounceFaceChanges(ClockWindow &window);

// A label's caption changed: a listening assistive technology hears of its new name.
void CaptionChanged(Label *label);

// The face as it reads: "10:32:15" in clock mode; "04:59", or "04:59.37" when the hundredths are
// not zero, in timer mode. A running timer's hundredths are left out: they pass too fast to be said.
QString FaceReading(const ClockWindow &window);
// What the AM, PM and running pictures mean, where they are shown.
QString FaceDescription(const ClockWindow &window);

// The window's control of the role given ("startButton", "firstPairTens" ...).
template <typename Part> const Part *WindowPart(const QWidget &window, const char *role)
{
    return window.findChild<const Part *>(QLatin1String(role), Qt::FindDirectChildrenOnly);
}
