#include "sensors_inputs/WFC/CReadUniqueIdsFromAtmel.h"

#include <cstring>
#include <string>

namespace WFC
{

void CReadUniqueIdsFromAtmel::executeCommand()
{
    m_ackSeen = false;
    write(&m_request, 1);
}

void CReadUniqueIdsFromAtmel::onWriteDone()
{
    readAnswer(3);
}

void CReadUniqueIdsFromAtmel::readAnswer(uint32_t length)
{
    // A short read must not leave an earlier answer to be judged again.
    std::memset(m_answer, 0, length);
    read(m_answer, length);
}

void CReadUniqueIdsFromAtmel::onReadDone(int)
{
    // The answer is judged as the buffer stands, whatever the count.
    if (std::memcmp(m_answer, "ACK", 3) == 0 && !m_ackSeen)
    {
        m_ackSeen = true;
        readAnswer(ANSWER_LENGTH);
        return;
    }
    if (m_answer[0] == ANSWER)
    {
        CUniqueId machine;
        CUniqueId footControl;
        std::memcpy(machine.data(), m_answer + 1, machine.size());
        std::memcpy(footControl.data(), m_answer + 6, footControl.size());
        setIds(machine, footControl);
        m_retries = 0;
        evaluateIds();
        reportExecuted();
        return;
    }
    if (m_retries < MAX_RETRIES)
    {
        ++m_retries;
        executeCommand();
        return;
    }
    m_retries = 0;
    reportExecutionFailed();
}

void CReadUniqueIdsFromAtmel::setIds(const CUniqueId& machineId, const CUniqueId& footControlId)
{
    m_machineId = machineId;
    m_footControlId = footControlId;
}

void CReadUniqueIdsFromAtmel::evaluateIds()
{
    m_pairingRequired = true;
    if (m_machineId == NO_ID)
        return;
    m_pairingRequired = false;
    const std::optional<CUniqueId> own = readMachineIdFromEeprom();
    if (own.has_value() && *own != m_machineId)
        static_cast<void>(send(1, std::string(OTHER_MACHINE_TEXT)));
}

} // namespace WFC
