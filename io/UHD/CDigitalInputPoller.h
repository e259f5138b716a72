// Polls a digital input for one client and reports every change of its value. See
// AInputPoller for the statechart, the configuration check and the thread.
#pragma once

#include "io/UHD/AInputPoller.h"

namespace IOPI
{
class IDigitalInput;
}

namespace UHD
{

class CDigitalInputPoller : public AInputPoller
{
public:
    static constexpr const char* className = "UHD::CDigitalInputPoller";

    // The polling rate comes from the configuration.
    CDigitalInputPoller(UHDI::IInputPollerCB* client, IOPI::IDigitalInput* point, OMThread* thread);
    CDigitalInputPoller(uint32_t pollingRate, UHDI::IInputPollerCB* client,
                        IOPI::IDigitalInput* point, OMThread* thread);

    const char* getName() const override { return className; }
    // "PollingRate".
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    bool readPoint(int& value) override;
    bool isChange(int32_t lastValue, int32_t value) const override { return value != lastValue; }

private:
    IOPI::IDigitalInput* m_input;
};

} // namespace UHD
