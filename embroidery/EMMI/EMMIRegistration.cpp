/*
 * Registers the EMMI messages and script commands with the runtime through static functions of
 * each class. Hoop status and module moved keep their last delivered message, so each of them also
 * registers a function that resets it.
 */
#include "embroidery/EMMI/EMMIRegistration.h"

#include "embroidery/EMMI/CCmdEMMCheckModuleCalibratedState.h"
#include "embroidery/EMMI/CCmdEMMExecuteModuleCmd.h"
#include "embroidery/EMMI/CCmdEMMMoveEbyModule.h"
#include "embroidery/EMMI/CCmdEMMMoveEbyModuleRelative.h"
#include "embroidery/EMMI/CMsgEMMCalibrateEbyModule.h"
#include "embroidery/EMMI/CMsgEMMDetectEbyHoop.h"
#include "embroidery/EMMI/CMsgEMMEbyHoopStatus.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleCmdDone.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleMoved.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleParked.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleState.h"
#include "embroidery/EMMI/CMsgEMMEmbroideryTimes.h"
#include "embroidery/EMMI/CMsgEMMExecuteEbyModuleCmd.h"
#include "embroidery/EMMI/CMsgEMMGetEbyModuleState.h"
#include "embroidery/EMMI/CMsgEMMGetStitchData.h"
#include "embroidery/EMMI/CMsgEMMMoveEbyModule.h"
#include "embroidery/EMMI/CMsgEMMMoveEbyModuleToExchange.h"
#include "embroidery/EMMI/CMsgEMMMoveHoopToDefinedPosition.h"
#include "embroidery/EMMI/CMsgEMMParkEbyModule.h"
#include "runtime/MSGI/LastStates.h"

namespace EMMI
{

void registerMessageCreators()
{
    CMsgEMMCalibrateEbyModule::registerCreator();
    CMsgEMMDetectEbyHoop::registerCreator();
    // A class that passes true as the second TMessage argument needs the reset registration as
    // well as its creator; without it an old hoop status would still be there for the hoop model
    // after the machine's end.
    CMsgEMMEbyHoopStatus::registerCreator();
    // Its last message is a state: the machine's end forgets it.
    MSGI::registerLastState(&CMsgEMMEbyHoopStatus::resetLastMessage);
    CMsgEMMEbyModuleCmdDone::registerCreator();
    // Late subscribers learn the hoop position from this report, so one kept past the machine's
    // end could give them a position that no longer holds.
    CMsgEMMEbyModuleMoved::registerCreator();
    // Its last message is a state: the machine's end forgets it.
    MSGI::registerLastState(&CMsgEMMEbyModuleMoved::resetLastMessage);
    // From here on the messages keep no last message, so the creator is all they register.
    CMsgEMMEbyModuleParked::registerCreator();
    CMsgEMMEbyModuleState::registerCreator();
    CMsgEMMEmbroideryTimes::registerCreator();
    CMsgEMMExecuteEbyModuleCmd::registerCreator();
    CMsgEMMGetEbyModuleState::registerCreator();
    CMsgEMMGetStitchData::registerCreator();
    CMsgEMMMoveEbyModule::registerCreator();
    CMsgEMMMoveEbyModuleToExchange::registerCreator();
    CMsgEMMMoveHoopToDefinedPosition::registerCreator();
    CMsgEMMParkEbyModule::registerCreator();
}

void registerCommandCreators()
{
    CCmdEMMCheckModuleCalibratedState::registerClass();
    CCmdEMMExecuteModuleCmd::registerClass();
    // The shared base ACmdEMMModuleMove has no entry because its sendRequest is pure virtual and
    // it cannot be instantiated; its two concrete commands register themselves.
    CCmdEMMMoveEbyModule::registerClass();
    CCmdEMMMoveEbyModuleRelative::registerClass();
}

} // namespace EMMI
