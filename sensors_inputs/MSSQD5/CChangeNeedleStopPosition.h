// The needle stop toggler: turns a long press of the kickback button into one request to toggle
// the needle stop position. A press arms the hold time; releasing earlier sends nothing, holding
// it out sends one CMsgMSSToggleStopPosition, and the next toggle needs a new press.
//
//     ROOT
//       idle (default)   toButtonPressed -> pressed
//       pressed          hold time (armed on entry): send the toggle, -> idle
//                        toButtonReleased -> idle
//
// Runs on the foot control's thread, never on the framework's main thread.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "sensors_inputs/MSSI/CMsgMSSToggleStopPosition.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensor.h"

#include <cstdint>

namespace MSSQD5
{

struct toButtonPressed_CChangeNeedleStopPosition_Event : OMEventOf<31000>
{
};
struct toButtonReleased_CChangeNeedleStopPosition_Event : OMEventOf<31001>
{
};

class CManualSpeedSensor::CChangeNeedleStopPosition
    : public OMReactive,
      public MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionSender
{
public:
    static constexpr uint32_t DEFAULT_HOLD_TIME_MS = 2000;

    explicit CChangeNeedleStopPosition(OMThread* thread);
    ~CChangeNeedleStopPosition() override;

    // On the framework's main thread: broken invariant.
    bool startBehavior() override;

    void setHoldTime(uint32_t ms) { m_holdTimeMs = ms; }
    uint32_t getHoldTime() const { return m_holdTimeMs; }

    void toButtonPressed();
    void toButtonReleased();
    void sendToggle();

private:
    uint32_t m_holdTimeMs = DEFAULT_HOLD_TIME_MS;
};

} // namespace MSSQD5
