#include "stitch_regulator/ASL/CMode.h"

#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "stitch_regulator/ASL/ASLEvents.h"
#include "stitch_regulator/ASL/CASLMsgBusClient.h"
#include "stitch_regulator/ASL/IModeCB.h"

namespace ASL
{

CMode::CMode(OMThread* thread) : OMReactive(thread)
{
    TCSI_ASSERT(thread != nullptr);
    // Owned by the manager.
    setShouldDelete(false);
    buildStates();
}

CMode::~CMode()
{
    cancelEvents();
}

void CMode::buildStates()
{
    OMLeafState& modeChanging = root().leaf("CMode_modeChanging");
    OMLeafState& stitchRegulatorMode = root().leaf("CMode_stitchRegulatorMode");
    OMLeafState& testZltSensorMode = root().leaf("CMode_testZltSensorMode");
    OMFinalState& terminationPrepared = root().finalState("CMode_terminationPrepared");

    modeChanging.on<evASLTestZltSensor>(testZltSensorMode, [this](evASLTestZltSensor& e) {
        m_busClient->enterTestMode(e.getToken());
    });
    modeChanging.on<evASLDoEnterStitchRegulatorMode>(
        stitchRegulatorMode, [this](evASLDoEnterStitchRegulatorMode& e) {
            m_busClient->enterStitchRegulatorMode(e.getToken());
        });
    modeChanging.on<evASLGetMode>([](evASLGetMode& e) { e.callback->modeIsChanging(); });
    modeChanging.on<evASLDoPrepareTerminate>(terminationPrepared);

    stitchRegulatorMode.on<evASLGetMode>(
        [](evASLGetMode& e) { e.callback->modeIsStitchRegulator(); });
    testZltSensorMode.on<evASLGetMode>([](evASLGetMode& e) { e.callback->modeIsTestZltSensor(); });
    for (OMLeafState* mode : {&stitchRegulatorMode, &testZltSensorMode})
    {
        mode->on<evASLDoPrepareModeChange>(modeChanging, [this](evASLDoPrepareModeChange& e) {
            m_busClient->leaveMode(e.getToken());
        });
    }
}

void CMode::post(OMEvent* event)
{
    // Once terminated the statechart takes nothing more; before, a refusal is a broken invariant.
    if (!send(event))
        TCSI_ASSERT_TEXT(isTerminated(), "CMode's queue refused an event");
}

void CMode::initialize(const SYMI::CStepTokenPtr& token)
{
    TCSI_ASSERT(m_busClient != nullptr);
    if (!startBehavior() && !token.isNull())
        token.get()->fail();
}

void CMode::enterStitchRegulatorMode(const SYMI::CStepTokenPtr& token)
{
    post(new evASLDoEnterStitchRegulatorMode(token));
}

void CMode::enterTestZltSensorMode(const SYMI::CStepTokenPtr& token)
{
    post(new evASLTestZltSensor(token));
}

void CMode::prepareModeChange(const SYMI::CStepTokenPtr& token)
{
    post(new evASLDoPrepareModeChange(token));
}

void CMode::prepareTerminate(const SYMI::CStepTokenPtr& token)
{
    post(new evASLDoPrepareModeChange(token));
    post(new evASLDoPrepareTerminate(token));
}

void CMode::getMode(IModeCB* callback)
{
    TCSI_ASSERT_TEXT(callback != nullptr, "CMode::getMode without a callback");
    post(new evASLGetMode(callback));
}

} // namespace ASL
