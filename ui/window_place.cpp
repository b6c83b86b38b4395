#include "ui/window_place.h"

#include "core/setting_values.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString kPlaceSection = QString::fromUtf8("位置");
const QString kLeftKey = QString::fromUtf8("よこ");
const QString kTopKey = QString::fromUtf8("たて");
const QString kWindowSection = QString::fromUtf8("ウインドウ");
const QString kValueKey = QString::fromUtf8("値");

constexpr int32_t kDefaultPlaceTwips = 200;
// The window manager takes a new window in within this, even on a busy machine.
constexpr int kStartConfirmationWaitMs = 1000;
// Long enough for a window manager to carry out the last move of a drag, short enough that a
// close right after the release still finds the place saved.
constexpr int kDragConfirmationWaitMs = 200;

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

}  // namespace

WindowPlace::WindowPlace(const SettingsFiles &settingsFiles) : files(settingsFiles) {}

void WindowPlace::restore(QWidget &placed)
{
    window = &placed;
    moveTo(storedPlace());
    // A window manager may put a new window a frame's width from where it was asked to (i3 does):
    // taken as our place, that would creep into the file at every start.
    awaitConfirmation(kStartConfirmationWaitMs, ownPlace, false);
    platform::windowSystem().whenScreensChange([this] { bringBackOntoAScreen(); });
    const QString stored =
        platform::profile().readString(kWindowSection, kValueKey, BooleanText(false), files.pathForReading());
    alwaysOnTop = BooleanOfText(stored);
    platform::topmostBand().setTopmost(window, alwaysOnTop);
}

void WindowPlace::moveTo(QPointF place)
{
    ownPlace = place;
    if (window)
        window->move(ownPlace.toPoint());
}

void WindowPlace::hold()
{
    if (!held && !awaitingConfirmation)
        placeBeforeDrag = ownPlace;
    held = true;
}

// The place we asked for last drives the arithmetic, not the one the window manager reports: its
// reports lag behind a moving pointer.
void WindowPlace::dragTo(QPointF pointerInWindow)
{
    if (!held)
        return;
    if (!anchored) {
        anchor = pointerInWindow;
        anchored = true;
    }
    moveTo(ownPlace + pointerInWindow - anchor);
}

// Saved once the window system has the window where we asked; a move it refused, or carried out
// too late to tell, leaves the place before the drag, which is where a start finds the window again.
void WindowPlace::release()
{
    held = false;
    anchored = false;
    awaitConfirmation(kDragConfirmationWaitMs, placeBeforeDrag, true);
}

void WindowPlace::awaitConfirmation(int waitMs, QPointF otherwise, bool saveAfter)
{
    const int round = ++confirmationRound;
    awaitingConfirmation = true;
    placeBeforeDrag = otherwise;  // also for a drag that starts before the answer
    const QPoint asked = (ownPlace * deviceScale()).toPoint();
    platform::windowSystem().confirmPlace(window, asked, waitMs,
                                          [this, round, otherwise, saveAfter](bool confirmed) {
                                              if (round != confirmationRound)
                                                  return;  // a later press has taken over
                                              awaitingConfirmation = false;
                                              if (!confirmed)
                                                  ownPlace = otherwise;
                                              if (saveAfter)
                                                  save();
                                          });
}

// A move we did not ask for (Alt+drag, a keyboard move by the window manager) becomes our place,
// or the next drag would jump back and the next save would store a stale place. Not while a drag
// of ours is under way: its late confirmations would pull the window back.
void WindowPlace::windowMoved()
{
    if (!window || held || awaitingConfirmation)
        return;
    const auto onScreen = platform::windowSystem().placeOnScreen(window);
    if (!onScreen)
        return;
    const QPoint pixels = (QPointF(*onScreen) / deviceScale()).toPoint();
    if (pixels != ownPlace.toPoint())
        ownPlace = pixels;
}

void WindowPlace::toggleTopmost()
{
    alwaysOnTop = !alwaysOnTop;
    platform::topmostBand().setTopmost(window, alwaysOnTop);
    write({{kWindowSection, kValueKey, BooleanText(alwaysOnTop)}});
}

// A screen gone or shrunk while the clock runs may leave it where no one can reach it.
void WindowPlace::bringBackOntoAScreen()
{
    if (OnSomeScreen(ownPlace))
        return;
    moveTo(NearestPlaceOnScreen(ownPlace));
    save();
}

QPointF WindowPlace::storedPlace() const
{
    const QString path = files.pathForReading();
    const int32_t left = platform::profile().readInt(kPlaceSection, kLeftKey, kDefaultPlaceTwips, path);
    const int32_t top = platform::profile().readInt(kPlaceSection, kTopKey, kDefaultPlaceTwips, path);
    const QPointF place(PixelsOfTwips(left), PixelsOfTwips(top));
    if (!OnSomeScreen(place))
        return {PixelsOfTwips(kDefaultPlaceTwips), PixelsOfTwips(kDefaultPlaceTwips)};
    return place;
}

// One replacement: an end between the entries must not leave half a place.
void WindowPlace::save()
{
    write({{kPlaceSection, kLeftKey, FloatText(TwipsOfPixels(ownPlace.x()))},
           {kPlaceSection, kTopKey, FloatText(TwipsOfPixels(ownPlace.y()))},
           {kWindowSection, kValueKey, BooleanText(alwaysOnTop)}});
}

// All the entries, or none when they could not be written (false).
bool WindowPlace::write(const QList<ini::Entry> &entries)
{
    const QString path = files.pathForWriting();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return files.carryOverStartFile(platform::profile()) && platform::profile().writeStrings(entries, path);
}

double WindowPlace::deviceScale() const { return window ? qMax(1.0, window->devicePixelRatioF()) : 1.0; }
