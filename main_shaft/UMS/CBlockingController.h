// Blocking detection of the main shaft, a part of the position controller. While the controller
// waits for its target window it samples the measured speed every WaitTimeMs; once the shaft has
// stood still at every sample for WaitBlockingMs it raises the machine error
// CTAV_MainDriveBlocked "No Position Change" and reports the condition item MainDriveUnblocked
// unfulfilled, to be confirmed by the user; the user's confirmation is acknowledged by reporting
// the item fulfilled. Any sample with speed resets the watch.
//
//     ROOT
//       start          toStartMeasure --> measure
//       measure        time-out WaitTimeMs: standstill --> blocking, else --> measure;
//                      toStopMeasure --> start
//       blocking       time-out WaitBlockingMs: throwBlocked --> start; toStopMeasure --> start
//         blockMeasure time-out WaitTimeMs: standstill --> blockMeasure, else --> measure
//
// Its configuration is the "BlockingController" attribute of "UMS_CPositionController". On the
// main shaft thread; its start and stop are delivered synchronously by the controller.
#pragma once

#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "platform/oxf/OMReactive.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <cstdint>

namespace UMS
{

class ISpeedSensor;

class CBlockingController
    : public OMReactive,
      public SERI::IComplexType,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver
{
public:
    static constexpr const char* CLASS_NAME = "UMS_CBlockingController";

    // On the main shaft thread (the framework's main thread is a broken invariant); starts its
    // statechart at once.
    explicit CBlockingController(OMThread* thread);
    ~CBlockingController() override;

    // The controller waits for its window: the watch begins.
    void startMeasure();
    // The wait is over: the watch ends.
    void stopMeasure();
    // The machine error "No Position Change" and MainDriveUnblocked unfulfilled.
    void throwBlocked();

    void receive(const CCVI::CMsgCCVConditionItemStateChanged& message) override;

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return 1; }
    void setObjectId(uint16_t) override {}
    int32_t getVersion() const override { return 1; }

    int32_t getWaitTimeMs() const { return m_waitTimeMs; }
    uint32_t getWaitBlockingMs() const { return m_waitBlockingMs; }
    void setTimes(int32_t waitTimeMs, uint32_t waitBlockingMs)
    {
        m_waitTimeMs = waitTimeMs;
        m_waitBlockingMs = waitBlockingMs;
    }

private:
    void buildStates();
    bool isStandstill() const;
    void sendItemState(bool fulFilled, bool needsUserConfirmation);

    TCSI::CTraceZone m_traceZone;
    uint32_t m_waitBlockingMs = 5000;
    int32_t m_waitTimeMs = 1000;
    ISpeedSensor* m_speedSensor = nullptr;
};

} // namespace UMS
