#pragma once
// Where the window is and whether it stays on top: the drag by the face, the wait for the window
// system to confirm a place, and the place and the topmost choice kept in the settings file.
//
// The place is our own record in logical pixels, since the window manager may report stale
// places. Whole pixels on the screen, but kept as given so that a save stores it unchanged.
#include "profile/settings_files.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class WindowPlace : public QObject {
    Q_OBJECT
public:
    explicit WindowPlace(const SettingsFiles &files);

    // Puts the window where the settings file keeps it, before it is first shown, puts it into or
    // out of the topmost band as the file says, and keeps it reachable when screens change.
    void restore(QWidget &window);

    QPointF place() const { return ownPlace; }
    void moveTo(QPointF place);
    // From the pointer's global place and our own place, so that a drag stays exact while the
    // window moves under the pointer.
    QPointF pointerInWindow(QPointF global) const { return global - ownPlace; }

    // The drag by the face's background: a press, each move of the pointer, the release.
    void hold();
    void dragTo(QPointF pointerInWindow);
    void release();
    // Whether the face is held for a drag.
    bool holding() const { return held; }
    // The window system reports the window somewhere (a move event of its own).
    void windowMoved();

    bool topmost() const { return alwaysOnTop; }
    // The switch: into or out of the topmost band, saved at once.
    void toggleTopmost();

private:
    void awaitConfirmation(int waitMs, QPointF otherwise, bool save);
    void bringBackOntoAScreen();
    QPointF storedPlace() const;
    void save();
    bool write(const QList<ini::Entry> &entries);
    double deviceScale() const;

    const SettingsFiles &files;
    QPointer<QWidget> window;
    QPointF ownPlace{7, 7};
    bool alwaysOnTop = false;

    bool held = false;
    bool anchored = false;
    QPointF anchor;           // where in the window the drag took hold
    QPointF placeBeforeDrag;  // saved instead when the window system refuses the drag
    bool awaitingConfirmation = false;
    int confirmationRound = 0;  // a confirmation counts only for the latest request
};
