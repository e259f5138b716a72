/*
 * Makes the package's messages and script commands creatable by the factories; a class added to
 * the package needs its line in the matching function.
 */
#include "presser_foot/PFPI/PFPIRegistration.h"

#include "presser_foot/PFPI/CCmdPFPStepperMoveToPosition.h"
#include "presser_foot/PFPI/CCmdPFPStepperMoveToPositionMm.h"
#include "presser_foot/PFPI/CCmdPFPStepperMoveToVariableMm.h"
#include "presser_foot/PFPI/CMsgPFPControlUnit.h"
#include "presser_foot/PFPI/CMsgPFPStepperCalibrate.h"
#include "presser_foot/PFPI/CMsgPFPStepperMoveToPosition.h"
#include "presser_foot/PFPI/CMsgPFPStepperMoveToPositionMm.h"
#include "presser_foot/PFPI/CMsgPFPStepperStateChanged.h"
#include "presser_foot/PFPI/CMsgPFPStepperStrategy.h"
#include "runtime/MSGI/LastStates.h"

namespace PFPI
{

void registerMessageCreators()
{
    CMsgPFPStepperStrategy::registerCreator();
    CMsgPFPStepperStateChanged::registerCreator();
    // Its last message is a state: the machine's end forgets it.
    MSGI::registerLastState(&CMsgPFPStepperStateChanged::resetLastMessage);
    CMsgPFPStepperMoveToPositionMm::registerCreator();
    CMsgPFPStepperMoveToPosition::registerCreator();
    CMsgPFPStepperCalibrate::registerCreator();
    CMsgPFPControlUnit::registerCreator();
}

// These go to the command factory, not the message factory. The two functions share nothing here,
// so neither relies on the other having run.
void registerCommandCreators()
{
    CCmdPFPStepperMoveToVariableMm::registerClass();
    CCmdPFPStepperMoveToPositionMm::registerClass();
    CCmdPFPStepperMoveToPosition::registerClass();
}

} // namespace PFPI
