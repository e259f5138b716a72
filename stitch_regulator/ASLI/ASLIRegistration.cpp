#include "stitch_regulator/ASLI/ASLIRegistration.h"

#include "stitch_regulator/ASLI/CCmdASLFirmwareUpdate.h"
#include "stitch_regulator/ASLI/CMsgASLFabricMovedTooFast.h"
#include "stitch_regulator/ASLI/CMsgASLFirmwareUpdate.h"
#include "stitch_regulator/ASLI/CMsgASLFirmwareUpdateResult.h"
#include "stitch_regulator/ASLI/CMsgASLRange.h"
#include "stitch_regulator/ASLI/CMsgASLSetStitchLength.h"
#include "stitch_regulator/ASLI/CMsgASLSew.h"
#include "stitch_regulator/ASLI/CMsgASLSewResult.h"

namespace ASLI
{

void registerMessageCreators()
{
    CMsgASLSew::registerCreator();
    CMsgASLSewResult::registerCreator();
    CMsgASLSetStitchLength::registerCreator();
    CMsgASLRange::registerCreator();
    CMsgASLFabricMovedTooFast::registerCreator();
    CMsgASLFirmwareUpdate::registerCreator();
    CMsgASLFirmwareUpdateResult::registerCreator();
}

void registerCommandCreators()
{
    CCmdASLFirmwareUpdate::registerClass();
}

} // namespace ASLI
