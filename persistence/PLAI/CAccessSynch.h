// The callback on which a requester waits for the answer of a persistence request: it lives on
// the requester's stack, goes with the request as its callback, and wait() blocks until the
// storage handler has answered. The handler writes result and state before it signals, and the
// requester reads them only after wait returns, so the event is the only synchronisation. Never
// wait on the storage handler's own thread: it would wait for itself.
#pragma once

#include "persistence/PLAI/IReceiveDataCB.h"
#include "platform/oxf/OMOSEventFlag.h"

namespace PLAI
{

class CAccessSynch : public IReceiveDataCB
{
public:
    CAccessSynch() = default;
    ~CAccessSynch() override = default;
    CAccessSynch(const CAccessSynch&) = delete;
    CAccessSynch& operator=(const CAccessSynch&) = delete;

    void setResult(intptr_t result) override;
    void setState(int32_t state) override;
    // Blocks without time-out until answered; the event resets for the next request.
    void wait();
    bool isSucceeded() const { return m_state == eDone; }
    intptr_t getResult() const { return m_result; }
    int32_t getState() const { return m_state; }

private:
    OMOSEventFlag m_event;
    intptr_t m_result = 0;
    int32_t m_state = eWaiting;
};

} // namespace PLAI
