#include "platform/real_platform.h"

#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

// Before the first show the widget's own flag is the way: nothing is mapped yet, and Qt maps the
// window with _NET_WM_STATE_ABOVE. Once shown, the flag goes on the QWindow, which keeps the same
// native window (QWidget::setWindowFlag would re-create it: flicker, lost hints) and has Qt ask
// the window manager for the change.
class X11TopmostBand final : public TopmostBand {
public:
    bool SetWindowPos(QWidget *window, bool topmost) override
    {
        if (!window->isVisible()) {
            window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
            window->show();
            return true;
        }
        QWindow *handle = window->windowHandle();
        if (!handle)
            return false;
        handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
        window->show();
        return true;
    }
};

}  // namespace

TopmostBand *makeX11TopmostBand() { return new X11TopmostBand; }

}  // namespace platform
