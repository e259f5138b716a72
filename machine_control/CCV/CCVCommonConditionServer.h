// The condition items the condition manager decides itself: seven parameter servers, each
// reporting one item from one boolean parameter (the presser foot lowered only after it has
// been raised for 600 ms), and the needle server, reporting "NeedleZPositionTop" from the
// main-shaft window "CCV_NeedleTop" while the drive stands. A violated parameter item asks for
// its parameter to be set to the expected value when somebody takes such requests. Made in the
// condition manager's create phase on the CCV thread; the servers work by messages only.
#pragma once

#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "machine_control/CCVI/CMsgCCVConditionItemViolated.h"
#include "machine_control/CCVI/ECCVConditionItem.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "runtime/MSGI/CMsgTimer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CCV
{

class CCVCommonConditionServer
{
public:
    // One item's reporter.
    class CConditionServer
        : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender
    {
    public:
        virtual ~CConditionServer() = default;
    };

    class CParamServer
        : public CConditionServer,
          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
          public MSGI::CMsgTimer::CMsgTimerReceiver,
          public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver
    {
    public:
        // Subscribes to the parameter and reports the item once.
        CParamServer(int parameterId, bool expected, CCVI::ECCVConditionItem item,
                     uint32_t violationDelayMs);

        // The parameter's last published value equals the expected one.
        bool isFulfilled() const;
        CCVI::ECCVConditionItem getItem() const { return m_item; }

        using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
        void receive(const PARI::CMsgPARParameterChanged& message) override;
        using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
        void receive(const MSGI::CMsgTimer& message) override;
        using CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver::receive;
        void receive(const CCVI::CMsgCCVConditionItemViolated& message) override;

    private:
        void report(bool fulFilled) { CConditionServer::send(m_item, fulFilled, false); }

        const CCVI::ECCVConditionItem m_item;
        const uint32_t m_violationDelayMs;
        bool m_timerPending = false;
        const int m_parameterId;
        const bool m_expected;
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender m_changeRequest;
    };

    class CNeedleZServer
        : public CConditionServer,
          public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
          public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
    {
    public:
        static constexpr const char* WINDOW_NAME = "CCV_NeedleTop";

        CNeedleZServer();

        using UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::receive;
        void receive(const UMSI::CMsgUMSDriveState& message) override;
        using UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::receive;
        void receive(const UMSI::CMsgUMSPositionWindowReached& message) override;
    };

    CCVCommonConditionServer();
    ~CCVCommonConditionServer();
    CCVCommonConditionServer(const CCVCommonConditionServer&) = delete;
    CCVCommonConditionServer& operator=(const CCVCommonConditionServer&) = delete;

    const std::vector<std::unique_ptr<CConditionServer>>& getServers() const { return m_servers; }

private:
    std::vector<std::unique_ptr<CConditionServer>> m_servers;
};

} // namespace CCV
