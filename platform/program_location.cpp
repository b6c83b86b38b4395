#include "platform/config.h"
#include "platform/real_platform.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {
namespace {

class ProcessLocation final : public ProgramLocation {
public:
    QString AppPath() override { return QCoreApplication::applicationDirPath(); }
    QString EXEName() override
    {
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    }
    QString InstallPath() override { return QStringLiteral(KIRO_BIN_DIR); }
};

}  // namespace

ProgramLocation *makeProcessLocation() { return new ProcessLocation; }

}  // namespace platform
