// One manual increment encoder: turns each knob turn of the simulator panel reported for its
// own code into one encoder message (its code, the increments turned, 96 per rotation). A bus
// client on the MIE thread that takes the panel's encoder bus messages (id 20) from its start
// until the manager prepares the termination; both encoders subscribe the same id, and only the
// one whose code the message names forwards it (a turn may be dropped when the encoder message
// pool keeps no reserve; see CMsgMIEEncoderValueChanged).
//
//     ROOT
//       rootState
//         Listening      entry: register at the bus (priority 1), subscribe 20
//                        evDispatchMsg: handle (CMsgSimEncoderValueChanged)
//                        evMIESPrepareTerminate: unregister from the bus --> uninitialized
//           initialized
//         uninitialized  evMIESTerminate: terminate (the framework deletes the encoder)
#pragma once

#include "runtime/MSBI/TTerminableBusClient.h"
#include "sensors_inputs/MIEI/CMsgMIEEncoderValueChanged.h"
#include "sensors_inputs/MIEI/IManualIncrementEncoder.h"
#include "sensors_inputs/MIES/MIESEvents.h"

#include <cstdint>

namespace MIES
{

class CManualIncrementEncoder
    : public MIEI::IManualIncrementEncoder,
      public MSBI::TTerminableBusClient<evMIESPrepareTerminate, evMIESTerminate>,
      public MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender
{
public:
    static constexpr const char* HANDLER_NAME = "MIES::CManualIncrementEncoder";
    static constexpr int ENCODER_VALUE_ID = 20;
    static constexpr int32_t TICKS_PER_ROTATION = 96;

    // A null thread is a broken invariant.
    CManualIncrementEncoder(uint16_t code, OMThread* thread);

    using MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender::send;
    using OMReactive::send;

    const char* getName() const override { return HANDLER_NAME; }
    uint16_t getCode() const { return m_code; }

    // The panel's encoder bus messages, on the MIE thread.
    void handle(MSBI::CMsgSimEncoderValueChanged& message) override;

private:
    const uint16_t m_code;
};

} // namespace MIES
