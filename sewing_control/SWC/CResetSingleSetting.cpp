#include "sewing_control/SWC/CResetSingleSetting.h"

#include "persistence/PLAI/CAccessSynch.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "persistence/PLAI/IStorageHandler.h"

namespace SWC
{

bool CResetSingleSetting::removeFromAllStored(int32_t parameterId)
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    PLAI::IStorageHandler* handler =
        persistence != nullptr ? persistence->getStorageHandler() : nullptr;
    if (handler == nullptr)
        return false;
    PLAI::CAccessSynch synch;
    handler->updateAllOfClass(
        CPropertyStream::CLASS_NAME,
        PLAI::IInstanceUpdateOperatorPtr(new CResetSingleSetting(parameterId)), &synch);
    synch.wait();
    return synch.isSucceeded();
}

} // namespace SWC
