#include "platform/services.h"

namespace tessaryn::platform {

Services &Platform()
{
    static Services services;
    return services;
}

} // namespace tessaryn::platform
