// Polls an analog input for one client, reading it with a filter count, and reports a reading
// that differs from the last reported value by more than the discriminator (so slow drifts are
// reported once they add up). See AInputPoller for the statechart and the thread.
#pragma once

#include "io/UHD/AInputPoller.h"

namespace IOPI
{
class IAnalogInput;
}

namespace UHD
{

class CAnalogInputPoller : public AInputPoller
{
public:
    static constexpr const char* className = "UHD::CAnalogInputPoller";
    static constexpr uint16_t MAX_FILTER_COUNT = 10;

    CAnalogInputPoller(uint32_t pollingRate, uint16_t filterCount, uint32_t discriminator,
                       UHDI::IInputPollerCB* client, IOPI::IAnalogInput* point, OMThread* thread);
    // All three settings come from the configuration.
    CAnalogInputPoller(UHDI::IInputPollerCB* client, IOPI::IAnalogInput* point, OMThread* thread);

    const char* getName() const override { return className; }
    // "PollingRate", "FilterCount", "Discriminator".
    void serializeAttributes(SERI::ISerContext& context) override;

    uint16_t getFilterCount() const { return m_filterCount; }
    uint32_t getDiscriminator() const { return m_discriminator; }

protected:
    bool readPoint(int& value) override;
    bool isChange(int32_t lastValue, int32_t value) const override;
    std::string checkConfiguration() const override;

private:
    uint32_t m_discriminator;
    uint16_t m_filterCount;
    IOPI::IAnalogInput* m_input;
};

} // namespace UHD
