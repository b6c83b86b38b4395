#pragma once
// Beyond the sound, a run-out also reaches a user who has muted it or whose clock lies behind other
// windows: a desktop notification, and a request for the user's attention. Both go when the alarm
// ends, whichever way.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class AlarmNotice {
public:
    // A countdown of `length` ("MM:SS", as set at START) ran out. `acknowledge` runs from the event
    // loop when the user takes the notification's action.
    void show(QWidget &window, const QString &length, std::function<void()> acknowledge);
    void withdraw();
    bool shown() const { return up; }

private:
    QPointer<QWidget> window;
    bool up = false;
    bool attentionDemanded = false;
};
