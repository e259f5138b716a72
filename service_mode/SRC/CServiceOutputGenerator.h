// The service subsystem's output side: the production-test status of each step and the request
// for the next production-test sub-mode go out as bus messages. Made and deleted by the
// subsystem's manager; called on the service thread, the bus thread delivers.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "runtime/SYMI/ERunModes.h"

#include <cstdint>

namespace SRC
{

class CServicePersistentIO;

class CServiceOutputGenerator : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    // The persistent I/O is kept, not used.
    explicit CServiceOutputGenerator(CServicePersistentIO* persistentIO)
        : m_persistentIO(persistentIO)
    {
    }

    // MsgPTStatus (bus id 42): the step's sub-mode, whether it is offered and its result
    // (0 not yet done, 1 passed, 2 failed).
    void sendPTStatus(SYMI::ESYMISubModes test, bool enabled, int32_t result);
    // MsgEnterProductionTestMode (bus id 27): the machine controller changes to ProductionTest
    // with the sub-mode.
    void requestProductionTestMode(SYMI::ESYMISubModes subMode);
    void shutdown() {}

    CServicePersistentIO* getPersistentIO() const { return m_persistentIO; }

private:
    CServicePersistentIO* m_persistentIO;
};

} // namespace SRC
