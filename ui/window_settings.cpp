#include "ui/window_settings.h"

#include "platform/platform.h"
#include "ui/clock_window.h"
#include "ui/settings_path.h"

#include <QDir>
#include <QFileInfo>

bool alwaysOnTop = false;

namespace {

const QString kPlaceSection = QString::fromUtf8("位置");
const QString kLeftKey = QString::fromUtf8("よこ");
const QString kTopKey = QString::fromUtf8("たて");
const QString kWindowSection = QString::fromUtf8("ウインドウ");
const QString kValueKey = QString::fromUtf8("値");

constexpr int32_t kDefaultPlace = 200;

// The window has no border, title bar or task-bar button: placed wholly off every screen (a monitor
// unplugged since) it could never be reached again.
bool OnSomeScreen(QPointF place)
{
    const QRect window(place.toPoint(), QSize(204, 104));
    const QList<QRect> screens = platform::windowSystem().screenAreas();
    for (const QRect &screen : screens)
        if (screen.intersects(window))
            return true;
    return screens.isEmpty();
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

int32_t WriteSetting(const QString &section, const QString &key, const QString &value)
{
    const QString path = SettingsPathForWriting();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!CarryOverStartFile())
        return 0;
    return platform::profile().writeString(section, key, value, path) ? -1 : 0;
}

void SaveSettings()
{
    ClockWindow &form = ClockWindow::instance();
    WriteSetting(kPlaceSection, kLeftKey, SingleText(TwipsOfPixels(form.place().x())));
    WriteSetting(kPlaceSection, kTopKey, SingleText(TwipsOfPixels(form.place().y())));
    WriteSetting(kWindowSection, kValueKey, BooleanText(alwaysOnTop));
}

void LoadSettings()
{
    ClockWindow &window = ClockWindow::instance();
    window.moveTo(StoredPlace());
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

QString SingleText(float value) { return QString::number(double(value), 'g', 7); }

float TwipsOfPixels(double pixels) { return float(pixels * kTwipsPerPixel); }

double PixelsOfTwips(double twips) { return twips / kTwipsPerPixel; }
