// Script command: limits the speed of the main shaft while it passes the named window. MaxSpeed
// names a session variable that holds the limit, or is the limit itself as a number (what
// follows the number is ignored); the limit is sent truncated toward zero. The command
// subscribes its window from preparation to stop so the drive watches the window meanwhile;
// the window's events are not used. Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSPositionSetMaxSpeed.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>
#include <string>

namespace UMSI
{

class CCmdUMSPositionSetMaxSpeed
    : public CMDI::ICmd,
      public CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedSender
{
    CMDI_COMMAND(CCmdUMSPositionSetMaxSpeed)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

    class CSubscriber : public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
    {
    public:
        using CMsgUMSPositionWindowReachedReceiver::receive;
        void receive(const CMsgUMSPositionWindowReached&) override {}
    };

protected:
    void doExecute() override;
    void doPrepare() override;
    void doStop() override;

private:
    // The limit MaxSpeed stands for; false when it names no variable and is no number.
    bool readLimit(double& limit) const;

    std::string m_windowName;
    std::string m_maxSpeed;
    bool m_useBrake = true;
    bool m_permanent = false;
    std::unique_ptr<CSubscriber> m_subscriber;
    std::string m_subscribedWindow;
};

} // namespace UMSI
