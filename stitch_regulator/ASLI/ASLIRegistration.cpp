/*
 * Enters the package's seven message classes and its one script command into their factories, by
 * two separate calls. The command sends one of these messages and waits for another.
 */
#include "stitch_regulator/ASLI/ASLIRegistration.h"

#include "runtime/MSGI/LastStates.h"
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
    // The range message is the only one here with a kept last message, so it alone also registers
    // a reset; without that, an old foot's range would outlive the machine's end.
    CMsgASLRange::registerCreator();
    // Its last message is a state: the machine's end forgets it.
    MSGI::registerLastState(&CMsgASLRange::resetLastMessage);
    CMsgASLFabricMovedTooFast::registerCreator();
    CMsgASLFirmwareUpdate::registerCreator();
    CMsgASLFirmwareUpdateResult::registerCreator();
}

void registerCommandCreators()
{
    CCmdASLFirmwareUpdate::registerClass();
}

} // namespace ASLI
