// The state of the running service test on its typed channel. The bus bridge copies it to and
// from its bus counterpart. The class keeps the last response delivered on its channel, so a
// script can ask whether a test has already passed before it starts waiting.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace SRCI
{

enum ESRCTestResponse : int32_t
{
    eSRCTestResponseNotYetStarted = 0,
    eSRCTestResponseRunning = 1,
    eSRCTestResponseStepping = 2,
    eSRCTestResponsePassed = 3,
    eSRCTestResponseFailed = 4,
};

class CMsgSRCTestResponse : public MSGI::TMessage<CMsgSRCTestResponse>
{
    MSGI_MESSAGE(CMsgSRCTestResponse, 8)

public:
    CMsgSRCTestResponse() = default;
    explicit CMsgSRCTestResponse(int32_t response) : m_response(response) {}

    int32_t getResponse() const { return m_response; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Response", m_response);
    }

    // Stores the value as the last response, then delivers. Runs under the channel's lock.
    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // The last response delivered on the channel; "Not yet started" before the first.
    static int32_t getLastResponse();
    // Tests: back to the value at program start.
    static void resetLastResponse();

    // "Not yet started", "Running", "Stepping", "Passed" or "Failed"; another value is a broken
    // invariant.
    static const char* getValueText(int32_t response);

    // The send header, then the text of the value.
    void traceSend() override;

private:
    int32_t m_response = eSRCTestResponseNotYetStarted;
};

} // namespace SRCI
