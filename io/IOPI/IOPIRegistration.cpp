/*
 * Enters the package's strategies, commands and messages with their factories, so that objects can
 * be made without their users naming the concrete classes. Strategies go in through a template
 * here, which hands the class factory a name and a creating function; commands and messages each
 * bring their own static registration method. The strategy function remembers that it has run,
 * while the other two repeat their registrations on every call.
 */
#include "io/IOPI/IOPIRegistration.h"

#include "io/IOPI/CCmdIOPAnalogInputToVariable.h"
#include "io/IOPI/CCmdIOPAnalogOutputSetValue.h"
#include "io/IOPI/CCmdIOPDigitalInputCheckValue.h"
#include "io/IOPI/CCmdIOPDigitalInputToVariable.h"
#include "io/IOPI/CCmdIOPDigitalInputToVariableEx.h"
#include "io/IOPI/CCmdIOPDigitalOutputSetValue.h"
#include "io/IOPI/CCmdIOPInputTiesVariablePermanently.h"
#include "io/IOPI/CCmdIOPInputToVariablePermanently.h"
#include "io/IOPI/CCmdIOPMachinePositionToVariable.h"
#include "io/IOPI/CCmdIOPRangesToVariables.h"
#include "io/IOPI/CCmdIOPStepperExecuteMotion.h"
#include "io/IOPI/CCmdIOPStepperMove.h"
#include "io/IOPI/CCmdIOPStepperMoveToSensor.h"
#include "io/IOPI/CCmdIOPStepperSetMotionStrategy.h"
#include "io/IOPI/CCmdIOPTestCommunicationChannel.h"
#include "io/IOPI/CCmdIOPTestUART.h"
#include "io/IOPI/CCmdIOPVariableToAnalogOutput.h"
#include "io/IOPI/CCmdIOPVariableToDigitalOutput.h"
#include "io/IOPI/CMsgIOPBobbinRecognition.h"
#include "io/IOPI/CStepperRampStrategyAsLateAsPossible.h"
#include "io/IOPI/CStepperRampStrategyBestSpeed.h"
#include "io/IOPI/CStepperRampStrategyCalculatedRamp.h"
#include "io/IOPI/CStepperRampStrategyDelay.h"
#include "io/IOPI/CStepperRampStrategyProxy.h"
#include "io/IOPI/CStepperRampStrategyRepeatableRamp.h"
#include "io/IOPI/CStepperRampStrategyRoot.h"
#include "io/IOPI/CStepperRampStrategySetCalculatedCurrentTable.h"
#include "io/IOPI/CStepperRampStrategySetCurrentTable.h"
#include "io/IOPI/CStepperRampStrategySimpleRamp.h"
#include "io/IOPI/CStepperRampStrategySimpleRampInvertedDirection.h"
#include "io/IOPI/CStepperRampStrategyStepRange.h"
#include "io/IOPI/CStepperRampStrategyUseCurrentTable.h"
#include "io/IOPI/CStepperRampStrategyUseCurrentTableItemIndex.h"
#include "io/IOPI/CStepperRampStrategyUseStepDivisor.h"
#include "serialisation/SERI/CGlobalFactory.h"

namespace IOPI
{

namespace
{
// Pairs T::className with the factory's newInstance for T. A class used here therefore needs a
// className of its own: two classes sharing one would enter the same name twice.
template <class T> void registerStrategy()
{
    SERI::CGlobalFactory::registerClass(T::className, &SERI::CGlobalFactory::newInstance<T>);
}
} // namespace

// The first call enters fifteen classes and a later one enters none, returning quietly. A new
// strategy needs its include above and a line below, or this function leaves the factory without
// an entry for it.
void registerStrategyCreators()
{
    // The class factory keeps its entries for the whole process, and a name entered twice is
    // a broken invariant: a second start of the machine in one process registers nothing.
    static bool registered = false;
    // The flag is a plain bool without a lock, so calls have to come from one thread at a time.
    if (registered)
        return;
    // Set before the first registration, so a run that is broken off part way is not repeated by a
    // later call, which would enter the first names twice.
    registered = true;
    registerStrategy<CStepperRampStrategySimpleRamp>();
    registerStrategy<CStepperRampStrategySimpleRampInvertedDirection>();
    registerStrategy<CStepperRampStrategyStepRange>();
    registerStrategy<CStepperRampStrategyCalculatedRamp>();
    registerStrategy<CStepperRampStrategySetCurrentTable>();
    registerStrategy<CStepperRampStrategySetCalculatedCurrentTable>();
    registerStrategy<CStepperRampStrategyUseCurrentTable>();
    registerStrategy<CStepperRampStrategyUseCurrentTableItemIndex>();
    registerStrategy<CStepperRampStrategyUseStepDivisor>();
    registerStrategy<CStepperRampStrategyProxy>();
    registerStrategy<CStepperRampStrategyRoot>();
    registerStrategy<CStepperRampStrategyAsLateAsPossible>();
    registerStrategy<CStepperRampStrategyBestSpeed>();
    registerStrategy<CStepperRampStrategyRepeatableRamp>();
    registerStrategy<CStepperRampStrategyDelay>();
}

// No flag guards this function: a second call runs all eighteen registrations again, which relies
// on the command factory accepting a name it already holds. A new command class needs its own line
// here as well as its static registerClass.
void registerCommandCreators()
{
    CCmdIOPDigitalInputToVariable::registerClass();
    CCmdIOPDigitalInputToVariableEx::registerClass();
    CCmdIOPAnalogInputToVariable::registerClass();
    CCmdIOPMachinePositionToVariable::registerClass();
    CCmdIOPRangesToVariables::registerClass();
    CCmdIOPDigitalInputCheckValue::registerClass();
    CCmdIOPVariableToAnalogOutput::registerClass();
    CCmdIOPVariableToDigitalOutput::registerClass();
    CCmdIOPAnalogOutputSetValue::registerClass();
    CCmdIOPDigitalOutputSetValue::registerClass();
    CCmdIOPInputToVariablePermanently::registerClass();
    CCmdIOPInputTiesVariablePermanently::registerClass();
    CCmdIOPStepperMove::registerClass();
    CCmdIOPStepperMoveToSensor::registerClass();
    CCmdIOPStepperExecuteMotion::registerClass();
    CCmdIOPStepperSetMotionStrategy::registerClass();
    CCmdIOPTestUART::registerClass();
    CCmdIOPTestCommunicationChannel::registerClass();
}

// Also without a guard, so each call registers the message's creator again.
void registerMessageCreators()
{
    CMsgIOPBobbinRecognition::registerCreator();
}

} // namespace IOPI
