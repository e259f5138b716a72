/*
 * Supplies the analog parts of a poller: how a reading is taken, when two readings count as
 * different, and which settings are declared and checked.
 */
#include "io/UHD/CAnalogInputPoller.h"

#include "io/IOPI/IAnalogInput.h"
#include "serialisation/SERI/Declare.h"

#include <cstdlib>

namespace UHD
{

CAnalogInputPoller::CAnalogInputPoller(uint32_t pollingRate, uint16_t filterCount,
                                       uint32_t discriminator, UHDI::IInputPollerCB* client,
                                       IOPI::IAnalogInput* point, OMThread* thread)
    : AInputPoller(pollingRate, client, point, thread), m_discriminator(discriminator),
      m_filterCount(filterCount), m_input(point)
{
}

// The zeros hold until the settings are read in. A filter count of 0 is refused by
// checkConfiguration, so a poller left unconfigured does not pass the check.
CAnalogInputPoller::CAnalogInputPoller(UHDI::IInputPollerCB* client, IOPI::IAnalogInput* point,
                                       OMThread* thread)
    : CAnalogInputPoller(0, 0, 0, client, point, thread)
{
}

void CAnalogInputPoller::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PollingRate", m_pollingRate);
    SERI::declare(context, "FilterCount", m_filterCount);
    SERI::declare(context, "Discriminator", m_discriminator);
}

std::string CAnalogInputPoller::checkConfiguration() const
{
    // The base's refusal takes precedence and is kept as it is; the filter count is judged only
    // when the base has nothing to refuse.
    std::string refusal = AInputPoller::checkConfiguration();
    if (refusal.empty() && (m_filterCount == 0 || m_filterCount > MAX_FILTER_COUNT))
        refusal = "FilterCount " + std::to_string(m_filterCount) + " outside 1.." +
                  std::to_string(MAX_FILTER_COUNT);
    return refusal;
}

bool CAnalogInputPoller::readPoint(int& value)
{
    return m_input->read(value, m_filterCount);
}

bool CAnalogInputPoller::isChange(int32_t lastValue, int32_t value) const
{
    // In 64 bits: the difference of two extreme readings does not overflow.
    const int64_t difference = std::llabs(static_cast<int64_t>(lastValue) - value);
    // Strictly greater: with a discriminator of 5, going from 100 to 105 is no change but 106 is.
    // A discriminator of 0 lets every difference through.
    return static_cast<uint64_t>(difference) > m_discriminator;
}

} // namespace UHD
