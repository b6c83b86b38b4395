#include "platform/real_platform.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>

namespace platform {
namespace {

// Ends the process from wherever it is, nested run loops included. Nothing is destroyed on the way
// out: the forms and the sound voice are still in use by the very call that ends the program.
class ImmediateEnd final : public ProgramEnd {
public:
    void End() override
    {
        auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (xcb_connection_t *c = x11 ? x11->connection() : nullptr)
            xcb_flush(c);
        services().sound->StopAll();
        std::_Exit(0);
    }
};

}  // namespace

ProgramEnd *makeImmediateEnd() { return new ImmediateEnd; }

}  // namespace platform
