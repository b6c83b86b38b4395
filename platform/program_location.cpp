#include "platform/real_platform.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {
namespace {

class ProcessLocation final : public ProgramLocation {
public:
    QString AppPath() override { return QCoreApplication::applicationDirPath(); }
    QString EXEName() override { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }
};

}  // namespace

ProgramLocation *makeProcessLocation() { return new ProcessLocation; }

}  // namespace platform
