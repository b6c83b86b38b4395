/*
 * Moves three values between the settings file, the globals and the main form: the window's left
 * and top, held in twips, and the always-on-top flag. LoadSettings fills the globals first and
 * then applies them to the form. ToggleAlwaysTop flips the flag, brings caption and window into
 * line and writes the flag at once, while the position goes out in SaveSettings, which takes it
 * from the form and not from the globals.
 */
#include "settings/module2.h"

#include "main_window/form1.h"
#include "main_window/vb_units.h"
#include "platform/platform.h"
#include "settings/module1.h"
#include "settings/settings_path.h"

#include <QDir>
#include <QFileInfo>

TaggedValue SavedLeft;
int32_t SavedTop = 0;
bool AlwaysTop = false;

namespace {

const QString kPlaceSection = QString::fromUtf8("位置");
const QString kLeftKey = QString::fromUtf8("よこ");
const QString kTopKey = QString::fromUtf8("たて");
const QString kWindowSection = QString::fromUtf8("ウインドウ");
const QString kValueKey = QString::fromUtf8("値");

constexpr int32_t kDefaultPlace = 200;

// The window has no border, title bar or task-bar button: placed wholly off every screen (a monitor
// unplugged since) it could never be reached again.
bool OnSomeScreen(int32_t leftTwips, int32_t topTwips)
{
    // The place is in twips and the screens are in pixels, so it is converted first. A single
    // shared pixel is enough to count as reachable.
    const QRect window(TwipsToPixels(leftTwips), TwipsToPixels(topTwips), 204, 104);
    const QList<QRect> screens = platform::windowSystem().Screens();
    for (const QRect &screen : screens)
        if (screen.intersects(window))
            return true;
    // With no screens listed there is nothing to judge by, so the place is kept.
    return screens.isEmpty();
}

}  // namespace

QString GetIniString(const QString &section, const QString &key, const QString &defaultValue)
{
    return platform::profile().GetPrivateProfileStringA(section, key, defaultValue, SettingsPathForReading());
}

// Gives -1 on success and 0 on failure. The directory is created before the write, as it may not
// exist yet.
int32_t WriteIniString(const QString &section, const QString &key, const QString &value)
{
    const QString path = SettingsPathForWriting();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!CarryOverStartFile())
        return 0;
    return platform::profile().WritePrivateProfileStringA(section, key, value, path) ? -1 : 0;
}

void SaveSettings()
{
    Form1 &form = Form1::Instance();
    WriteIniString(kPlaceSection, kLeftKey, SingleText(form.Left()));
    WriteIniString(kPlaceSection, kTopKey, SingleText(form.Top()));
    WriteIniString(kWindowSection, kValueKey, BooleanText(AlwaysTop));
}

void LoadSettings()
{
    SavedLeft = GetIniInt(kPlaceSection, kLeftKey, kDefaultPlace);
    SavedTop = GetIniInt(kPlaceSection, kTopKey, kDefaultPlace);
    // Left and top fall back together: a usable left is dropped too when the pair lies off every
    // screen.
    if (!OnSomeScreen(SavedLeft.Int(), SavedTop)) {
        SavedLeft = kDefaultPlace;
        SavedTop = kDefaultPlace;
    }
    Form1::Instance().setLeft(float(SavedLeft.Number()));
    Form1::Instance().setTop(float(SavedTop));
    AlwaysTop = BooleanOfText(GetIniString(kWindowSection, kValueKey, BooleanText(false)));
    int16_t mode;
    if (AlwaysTop) {
        Form1::Instance().Label3->setCaption("Always Top");
        mode = 1;
    } else {
        Form1::Instance().Label3->setCaption("Default");
        mode = 0;
    }
    SetTopMost(&Form1::Instance(), mode);
}

void ToggleAlwaysTop()
{
    int16_t mode;
    if (AlwaysTop) {
        AlwaysTop = false;
        Form1::Instance().Label3->setCaption("Default");
        mode = 0;
    } else {
        AlwaysTop = true;
        Form1::Instance().Label3->setCaption("Always Top");
        mode = 1;
    }
    SetTopMost(&Form1::Instance(), mode);
    WriteIniString(kWindowSection, kValueKey, BooleanText(AlwaysTop));
}

void Form1::Label3_Click() { ToggleAlwaysTop(); }

QString BooleanText(bool value) { return value ? "True" : "False"; }

bool BooleanOfText(const QString &text)
{
    // As numbers, "-1" and "2.5" give true and "0" gives false; an empty text fails the conversion
    // and gives false.
    const QString trimmed = text.trimmed();
    if (trimmed.compare("true", Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const double number = trimmed.toDouble(&isNumber);
    return isNumber && number != 0;
}

QString SingleText(float value) { return QString::number(double(value), 'g', 7); }
