// The set-ids command: pairs the radio receiver with this machine and a foot control, or
// unpairs it.
//
//     'N', machine id (5), foot-control id (5)  (unpairing: ten 0xFF) ->   <- "ACK"
//
// The machine id is this machine's (the EEPROM machine record's bytes 2 to 6), or, without one,
// one made from the microseconds of the current time (low byte first, then a 0). On "ACK" the
// read-ids command takes the ids sent and judges them again; any other answer fails. The pair
// flag and the foot-control id stay for the next run. Runs on the wireless foot control's
// thread.
#pragma once

#include "sensors_inputs/WFC/AWFCCommand.h"
#include "sensors_inputs/WFC/WFCUniqueId.h"

namespace WFC
{

class CReadUniqueIdsFromAtmel;

class CSetUniqueIdsOnAtmel : public AWFCCommand
{
public:
    static constexpr char REQUEST = 'N';
    static constexpr uint32_t REQUEST_LENGTH = 11;

    explicit CSetUniqueIdsOnAtmel(CReadUniqueIdsFromAtmel& readIds) : m_readIds(readIds) {}

    void executeCommand() override;
    void onWriteDone() override;
    void onReadDone(int received) override;

    void setPair(bool pair) { m_pair = pair; }
    bool getPair() const { return m_pair; }
    void setFootControlId(const CUniqueId& id) { m_footControlId = id; }
    const CUniqueId& getFootControlId() const { return m_footControlId; }
    const CUniqueId& getMachineId() const { return m_machineId; }

private:
    CReadUniqueIdsFromAtmel& m_readIds;
    CUniqueId m_footControlId = NO_ID;
    CUniqueId m_machineId = NO_ID;
    bool m_pair = false;
    char m_request[REQUEST_LENGTH] = {};
    char m_answer[3] = {};
};

} // namespace WFC
