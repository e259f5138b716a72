// The read-ids command: asks the radio receiver for the two ids it holds (the machine it
// belongs to, the foot control it is paired with) and judges them.
//
//     'M' ->   <- "ACK"   <- 'm', machine id (5), foot-control id (5)
//
// Any other answer restarts the request; after five restarts in a row the next bad answer
// fails the command. A receiver without a machine id (five 0xFF) needs pairing; one whose
// machine id differs from this machine's (the EEPROM machine record's bytes 2 to 6) asks for a
// message box. Runs on the wireless foot control's thread.
#pragma once

#include "sensors_inputs/WFC/AWFCCommand.h"
#include "sensors_inputs/WFC/WFCUniqueId.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"

namespace WFC
{

class CReadUniqueIdsFromAtmel : public AWFCCommand,
                                public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender
{
public:
    static constexpr char REQUEST = 'M';
    static constexpr char ANSWER = 'm';
    static constexpr int MAX_RETRIES = 5;
    static constexpr uint32_t ANSWER_LENGTH = 11;
    static constexpr const char* OTHER_MACHINE_TEXT =
        "WirelessCard belongs to another Sewingmachine. Please unpair!";

    void executeCommand() override;
    void onWriteDone() override;
    void onReadDone(int received) override;

    // Whether the receiver holds no machine id, as last judged.
    bool pairingRequired() const { return m_pairingRequired; }
    void evaluateIds();
    void setIds(const CUniqueId& machineId, const CUniqueId& footControlId);
    const CUniqueId& getMachineId() const { return m_machineId; }
    const CUniqueId& getFootControlId() const { return m_footControlId; }
    int getRetryCount() const { return m_retries; }

private:
    void readAnswer(uint32_t length);

    char m_request = REQUEST;
    // The acknowledge is read into its first three bytes.
    char m_answer[ANSWER_LENGTH] = {};
    CUniqueId m_machineId = NO_ID;
    CUniqueId m_footControlId = NO_ID;
    bool m_ackSeen = false;
    int m_retries = 0;
    bool m_pairingRequired = false;
};

} // namespace WFC
