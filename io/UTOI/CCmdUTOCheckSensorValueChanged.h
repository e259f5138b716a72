// Script command: waits until the UTO sensor reports the state UTOSensorValueSet (any non-zero
// value counts as set). The last delivered value decides at once when it matches; otherwise a
// positive TimeoutMs limits the wait and 0 or less waits until a matching value arrives or the
// script stops the command. Runs on the session's thread.
#pragma once

#include "io/UTOI/CMsgUTOSensorValueChanged.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMsgListener.h"

#include <cstdint>

namespace UTOI
{

class CCmdUTOCheckSensorValueChanged : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdUTOCheckSensorValueChanged)

public:
    CCmdUTOCheckSensorValueChanged() = default;
    CCmdUTOCheckSensorValueChanged(bool expectedState, int32_t timeoutMs)
        : m_timeoutMs(timeoutMs), m_expectedState(expectedState)
    {
    }

    using CUTOSensorValueChangedReceiver =
        CMDI::TCmdMsgListener<CMsgUTOSensorValueChanged, CCmdUTOCheckSensorValueChanged>::CReceiver;

    void serializeAttributes(SERI::ISerContext& context) override;
    // The receiver's hand-over, on the session's thread.
    void onMessage(const CMsgUTOSensorValueChanged& message);

protected:
    void doExecute() override;
    void doStop() override { m_listener.stop(); }
    void onTimeout() override;

private:
    int32_t m_timeoutMs = 0;
    bool m_expectedState = false;
    CMDI::TCmdMsgListener<CMsgUTOSensorValueChanged, CCmdUTOCheckSensorValueChanged> m_listener;
};

} // namespace UTOI
