#include "platform/real_platform.h"

#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

// Changing the flag on the QWindow keeps the same native window (QWidget::setWindowFlag would
// re-create it): Qt then asks the window manager for _NET_WM_STATE_ABOVE on the mapped window.
class X11TopmostBand final : public TopmostBand {
public:
    bool SetWindowPos(QWidget *window, bool topmost) override
    {
        window->winId();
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
