#include "platform/real_platform.h"

// Placeholder until the INI layer lands: nothing stored, nothing written.
namespace platform {
namespace {
class NoProfile final : public Profile {
public:
    int32_t GetPrivateProfileIntA(const QString &, const QString &, int32_t d, const QString &) override { return d; }
    QString GetPrivateProfileStringA(const QString &, const QString &, const QString &d, const QString &) override
    {
        return d;
    }
    bool WritePrivateProfileStringA(const QString &, const QString &, const QString &, const QString &) override
    {
        return false;
    }
};
}  // namespace
Profile *makeIniProfile() { return new NoProfile; }
}  // namespace platform
