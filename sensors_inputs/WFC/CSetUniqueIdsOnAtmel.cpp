#include "sensors_inputs/WFC/CSetUniqueIdsOnAtmel.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "sensors_inputs/WFC/CReadUniqueIdsFromAtmel.h"

#include <cstring>

namespace WFC
{

namespace
{

// A machine id for a machine without one: the microseconds of the current time, low byte first,
// then a 0.
CUniqueId makeMachineIdFromTime()
{
    OSSI::TimeValue now;
    OSSI::getTime(now);
    const auto micros = static_cast<uint32_t>(now.microseconds);
    return {static_cast<uint8_t>(micros), static_cast<uint8_t>(micros >> 8),
            static_cast<uint8_t>(micros >> 16), static_cast<uint8_t>(micros >> 24), 0};
}

} // namespace

void CSetUniqueIdsOnAtmel::executeCommand()
{
    m_request[0] = REQUEST;
    if (!m_pair)
    {
        m_footControlId = NO_ID;
        std::memset(m_request + 1, 0xFF, REQUEST_LENGTH - 1);
    }
    else
    {
        m_machineId = readMachineIdFromEeprom().value_or(makeMachineIdFromTime());
        std::memcpy(m_request + 1, m_machineId.data(), m_machineId.size());
        std::memcpy(m_request + 6, m_footControlId.data(), m_footControlId.size());
    }
    write(m_request, REQUEST_LENGTH);
}

void CSetUniqueIdsOnAtmel::onWriteDone()
{
    // A short read must not leave an earlier "ACK" to be judged again.
    std::memset(m_answer, 0, sizeof m_answer);
    read(m_answer, sizeof m_answer);
}

void CSetUniqueIdsOnAtmel::onReadDone(int)
{
    if (std::memcmp(m_answer, "ACK", 3) != 0)
    {
        reportExecutionFailed();
        return;
    }
    if (m_pair)
        m_readIds.setIds(m_machineId, m_footControlId);
    else
        m_readIds.setIds(NO_ID, NO_ID);
    m_readIds.evaluateIds();
    reportExecuted();
}

} // namespace WFC
