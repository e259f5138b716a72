// The system manager's side of the manager-interface slots.
#include "runtime/SYMI/TManagerInstance.h"

#include "runtime/SYM/CSystemMGR.h"

namespace SYMI
{

void registerManagerForBoot(THMI::IThreadOwner* manager)
{
    if (SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->registerSubSystem(manager);
}

void reportManagerRelation(THMI::IThreadOwner* manager)
{
    if (SYM::CSystemMGR::hasInstance())
        SYM::CSystemMGR::getInstance()->resolveRelation(manager);
}

} // namespace SYMI
