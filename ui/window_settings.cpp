#include "ui/window_settings.h"

#include "platform/platform.h"
#include "ui/clock_window.h"
#include "ui/settings_path.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

bool alwaysOnTop = false;

namespace {

const QString kPlaceSection = QString::fromUtf8("位置");
const QString kLeftKey = QString::fromUtf8("よこ");
const QString kTopKey = QString::fromUtf8("たて");
const QString kWindowSection = QString::fromUtf8("ウインドウ");
const QString kValueKey = QString::fromUtf8("値");

constexpr int32_t kDefaultPlace = 200;
// The window manager takes a new window in within this, even on a busy machine.
constexpr int kStartConfirmationWaitMs = 1000;

constexpr QSize kWindowSize(204, 104);
// The least of the face a pointer can take hold of to drag it back.
constexpr int kGraspablePixels = 24;

// The window has no border, title bar or task-bar button: placed where no screen shows enough of it
// to grab (a monitor unplugged since, a sliver at an edge) it could never be reached again.
bool OnSomeScreen(QPointF place)
{
    const QRect window(place.toPoint(), kWindowSize);
    const QList<QRect> screens = platform::windowSystem().screenAreas();
    for (const QRect &screen : screens) {
        const QRect shown = screen & window;
        if (shown.width() >= kGraspablePixels && shown.height() >= kGraspablePixels)
            return true;
    }
    return screens.isEmpty();
}

// The place nearest `place` at which the whole window is on one of the screens.
QPointF NearestPlaceOnScreen(QPointF place)
{
    const QList<QRect> screens = platform::windowSystem().screenAreas();
    QPointF nearest = place;
    double best = -1;
    for (const QRect &screen : screens) {
        const QPointF inside(
            std::clamp(place.x(), double(screen.left()),
                       double(std::max(screen.left(), screen.right() + 1 - kWindowSize.width()))),
            std::clamp(place.y(), double(screen.top()),
                       double(std::max(screen.top(), screen.bottom() + 1 - kWindowSize.height()))));
        const QPointF way = inside - place;
        const double distance = QPointF::dotProduct(way, way);
        if (best < 0 || distance < best) {
            best = distance;
            nearest = inside;
        }
    }
    return nearest;
}

// A screen gone or shrunk while the clock runs may leave it where no one can reach it.
void BringBackOntoAScreen()
{
    ClockWindow &window = ClockWindow::instance();
    if (OnSomeScreen(window.place()))
        return;
    window.moveTo(NearestPlaceOnScreen(window.place()));
    SaveSettings();
}

QPointF StoredPlace()
{
    const int32_t left = ReadSettingInt(kPlaceSection, kLeftKey, kDefaultPlace);
    const int32_t top = ReadSettingInt(kPlaceSection, kTopKey, kDefaultPlace);
    const QPointF place(PixelsOfTwips(left), PixelsOfTwips(top));
    if (!OnSomeScreen(place))
        return {PixelsOfTwips(kDefaultPlace), PixelsOfTwips(kDefaultPlace)};
    return place;
}

}  // namespace

QString ReadSettingString(const QString &section, const QString &key, const QString &defaultValue)
{
    return platform::profile().readString(section, key, defaultValue, SettingsPathForReading());
}

int32_t ReadSettingInt(const QString &section, const QString &key, int32_t defaultValue)
{
    return platform::profile().readInt(section, key, defaultValue, SettingsPathForReading());
}

bool WriteSetting(const QString &section, const QString &key, const QString &value)
{
    const QString path = SettingsPathForWriting();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return CarryOverStartFile() && platform::profile().writeString(section, key, value, path);
}

namespace {

// Several values in one replacement of the file: all or none.
bool WriteSettings(const QList<ini::Entry> &entries)
{
    const QString path = SettingsPathForWriting();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return CarryOverStartFile() && platform::profile().writeStrings(entries, path);
}

}  // namespace

void SaveSettings()
{
    ClockWindow &form = ClockWindow::instance();
    // One replacement: an end between entries must not leave half a place.
    WriteSettings({{kPlaceSection, kLeftKey, FloatText(TwipsOfPixels(form.place().x()))},
                   {kPlaceSection, kTopKey, FloatText(TwipsOfPixels(form.place().y()))},
                   {kWindowSection, kValueKey, BooleanText(alwaysOnTop)}});
}

void LoadSettings()
{
    ClockWindow &window = ClockWindow::instance();
    window.moveTo(StoredPlace());
    // A window manager may put a new window a frame's width from where it was asked to (i3 does):
    // taken as our place, that would creep into the file at every start.
    window.awaitPlaceConfirmation(kStartConfirmationWaitMs, window.place(), false);
    platform::windowSystem().whenScreensChange(BringBackOntoAScreen);
    alwaysOnTop = BooleanOfText(ReadSettingString(kWindowSection, kValueKey, BooleanText(false)));
    window.topmostSwitch->setCaption(alwaysOnTop ? "Always Top" : "Default");
    ApplyTopmost(&window, alwaysOnTop);
}

void ToggleAlwaysTop()
{
    alwaysOnTop = !alwaysOnTop;
    ClockWindow &window = ClockWindow::instance();
    window.topmostSwitch->setCaption(alwaysOnTop ? "Always Top" : "Default");
    ApplyTopmost(&window, alwaysOnTop);
    WriteSetting(kWindowSection, kValueKey, BooleanText(alwaysOnTop));
}

bool ApplyTopmost(QWidget *window, bool on) { return platform::topmostBand().setTopmost(window, on); }

void ClockWindow::onTopmostClicked() { ToggleAlwaysTop(); }

QString BooleanText(bool value) { return value ? "True" : "False"; }

bool BooleanOfText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare("true", Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const double number = trimmed.toDouble(&isNumber);
    return isNumber && number != 0;
}

QString FloatText(float value) { return QString::number(double(value), 'g', 7); }

float TwipsOfPixels(double pixels) { return float(pixels * kTwipsPerPixel); }

double PixelsOfTwips(double twips) { return twips / kTwipsPerPixel; }
