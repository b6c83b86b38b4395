#include "platform/platform.h"

namespace platform {

namespace {
// Never destroyed: the process ends with _Exit while these may still be in use.
Services *current = nullptr;

Services &realServices()
{
    auto *s = new Services;
#define KIRO_MAKE_REAL_SERVICE(Interface, name) s->name = makeReal<Interface>();
    KIRO_PLATFORM_SERVICES(KIRO_MAKE_REAL_SERVICE)
#undef KIRO_MAKE_REAL_SERVICE
    return *s;
}
}  // namespace

// The profile lives below this layer, in a library of its own.
template <> ini::Profile *makeReal<ini::Profile>() { return ini::makeIniProfile(); }

Services &services()
{
    if (!current)
        current = &realServices();
    return *current;
}

Services install(const Services &replacement)
{
    Services &s = services();
    const Services before = s;
#define KIRO_REPLACE_SERVICE(Interface, name)                                                                \
    if (replacement.name)                                                                                    \
        s.name = replacement.name;
    KIRO_PLATFORM_SERVICES(KIRO_REPLACE_SERVICE)
#undef KIRO_REPLACE_SERVICE
    return before;
}

}  // namespace platform
