/*
 * Enters the package's message and command classes by calling each class's own static registration
 * method. The two groups have separate entry points, and nothing is kept here between calls.
 */
#include "machine_control/CCVI/CCVIRegistration.h"

#include "machine_control/CCVI/CCmdCCVCheckAndAssertConditionSet.h"
#include "machine_control/CCVI/CCmdCCVCheckConditionSet.h"
#include "machine_control/CCVI/CCmdCCVIsConditionItemObserved.h"
#include "machine_control/CCVI/CMsgCCVCheckAndAssertConditionSet.h"
#include "machine_control/CCVI/CMsgCCVCheckConditionSet.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "machine_control/CCVI/CMsgCCVConditionItemUserCancelled.h"
#include "machine_control/CCVI/CMsgCCVConditionItemUserConfirmed.h"
#include "machine_control/CCVI/CMsgCCVConditionItemViolated.h"
#include "machine_control/CCVI/CMsgCCVConditionSetResult.h"
#include "machine_control/CCVI/CMsgCCVConditionSetUserCancelled.h"
#include "machine_control/CCVI/CMsgCCVIgnoreConditionSet.h"

namespace CCVI
{

// The list is written out by hand: a message class added to the package needs its own line here,
// because this function does not discover classes by itself.
void registerMessageCreators()
{
    CMsgCCVConditionItemStateChanged::registerCreator();
    CMsgCCVConditionItemViolated::registerCreator();
    CMsgCCVConditionItemUserConfirmed::registerCreator();
    CMsgCCVConditionItemUserCancelled::registerCreator();
    CMsgCCVCheckConditionSet::registerCreator();
    CMsgCCVCheckAndAssertConditionSet::registerCreator();
    CMsgCCVIgnoreConditionSet::registerCreator();
    CMsgCCVConditionSetResult::registerCreator();
    CMsgCCVConditionSetUserCancelled::registerCreator();
}

// Commands register through registerClass, not through registerCreator as the messages do; a new
// command needs its line here too.
void registerCommandCreators()
{
    CCmdCCVCheckAndAssertConditionSet::registerClass();
    CCmdCCVCheckConditionSet::registerClass();
    CCmdCCVIsConditionItemObserved::registerClass();
}

} // namespace CCVI
