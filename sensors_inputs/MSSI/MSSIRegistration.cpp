/*
 * Enters the package's message and command classes into their factories, one call for each class.
 * A new class of either kind needs its own line in the matching function, since nothing here finds
 * classes by itself.
 */
#include "sensors_inputs/MSSI/MSSIRegistration.h"

#include "sensors_inputs/MSSI/CCmdMSSCalibrationSlider.h"
#include "sensors_inputs/MSSI/CCmdMSSGet.h"
#include "sensors_inputs/MSSI/CCmdMSSResult.h"
#include "sensors_inputs/MSSI/CCmdMSSTest.h"
#include "sensors_inputs/MSSI/CCmdMSSWait.h"
#include "sensors_inputs/MSSI/CMsgMSSResult.h"
#include "sensors_inputs/MSSI/CMsgMSSSet.h"
#include "sensors_inputs/MSSI/CMsgMSSToggleStopPosition.h"

namespace MSSI
{

void registerMessageCreators()
{
    CMsgMSSSet::registerCreator();
    CMsgMSSResult::registerCreator();
    CMsgMSSToggleStopPosition::registerCreator();
}

void registerCommandCreators()
{
    CCmdMSSCalibrationSlider::registerClass();
    CCmdMSSWait::registerClass();
    CCmdMSSGet::registerClass();
    CCmdMSSResult::registerClass();
    CCmdMSSTest::registerClass();
}

} // namespace MSSI
