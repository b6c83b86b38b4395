#pragma once
// Raising the window and giving it the keyboard focus, for the window-system layer.
class QWidget;

namespace platform {

// Before the application object takes it away: the time of the user's action that launched us,
// from the start-up notification's id, for the first activation to be judged by.
void RememberLaunchTime();
// Raises the window and gives it the keyboard focus once it is on screen.
void ActivateWindow(QWidget *window);

}  // namespace platform
