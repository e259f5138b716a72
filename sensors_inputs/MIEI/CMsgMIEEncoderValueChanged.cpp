/*
 * Sends an encoder's turn as a message while the pool has blocks to spare, and otherwise traces
 * the loss and returns false.
 */
#include "sensors_inputs/MIEI/CMsgMIEEncoderValueChanged.h"

namespace MIEI
{

bool CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender::send(int32_t encoderCode,
                                                                        int32_t delta,
                                                                        int32_t ticksPerRotation)
{
    // Checked before the message is created, so a dropped turn takes no block.
    if (!hasSpareBlocks())
    {
        traceDropped(encoderCode);
        return false;
    }
    MSGI::IMsgSender::send(new CMsgMIEEncoderValueChanged(encoderCode, delta, ticksPerRotation));
    return true;
}

} // namespace MIEI
