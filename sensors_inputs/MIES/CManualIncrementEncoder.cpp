#include "sensors_inputs/MIES/CManualIncrementEncoder.h"

#include "runtime/MSBI/CMsgSimEncoderValueChanged.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MIES
{

namespace
{

OMThread* checkedThread(OMThread* thread)
{
    TCSI_ASSERT(thread != nullptr);
    return thread;
}

} // namespace

CManualIncrementEncoder::CManualIncrementEncoder(uint16_t code, OMThread* thread)
    : TTerminableBusClient(checkedThread(thread), {ENCODER_VALUE_ID}), m_code(code)
{
}

void CManualIncrementEncoder::handle(MSBI::CMsgSimEncoderValueChanged& message)
{
    if (message.getEncoderId() != m_code)
        return;
    // A turn dropped for lack of pool blocks is traced by the sender.
    (void)send(m_code, message.getValue(), TICKS_PER_ROTATION);
}

} // namespace MIES
