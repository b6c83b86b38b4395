#pragma once
// What assistive technology (Qt's accessibility layer, AT-SPI on Linux) sees of the window: a window
// named after the program, the labels as buttons (the mode caption as text), and the face as a text
// that reads as the digits do. Nothing is computed while no assistive technology listens.
#include <QString>

class Form1;
class Label;

// Hooks the window up: installs the interface factory (once per process) and the face's announcer,
// which tells a listener of a changed reading at most once a second.
void InstallAccessibility(Form1 &form);

// A label's caption changed: a listening assistive technology hears of its new name.
void CaptionChanged(Label *label);

// The face as it reads: "10:32:15" in clock mode; "04:59", or "04:59.37" when the hundredths are
// not zero, in timer mode. A running timer's hundredths are left out: they pass too fast to be said.
QString FaceReading(const Form1 &f);
// What the AM, PM and running pictures mean, where they are shown.
QString FaceDescription(const Form1 &f);
