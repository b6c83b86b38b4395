/*
 * Takes the executable's folder and name from Qt's application object, and the install folder from
 * the KIRO_BIN_DIR macro.
 */
#include "platform/config.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {
namespace {

class ProcessLocation final : public ProgramLocation {
public:
    QString programFolder() override { return QCoreApplication::applicationDirPath(); }
    QString programName() override
    {
        // Only the last suffix goes: clock.v2.bin gives clock.v2.
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    }
    QString installFolder() override { return QStringLiteral(KIRO_BIN_DIR); }
};

}  // namespace

template <> ProgramLocation *makeReal<ProgramLocation>() { return new ProcessLocation; }

}  // namespace platform
