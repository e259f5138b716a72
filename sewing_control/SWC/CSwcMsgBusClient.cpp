// The least bus client: pending parameters by id, each call recorded.
#include "sewing_control/SWC/CSwcMsgBusClient.h"

#include "sewing_control/SWC/CSwcCallLog.h"

#include <algorithm>
#include <string>

namespace SWC
{

CSwcMsgBusClient::CSwcMsgBusClient(OMThread*) {}

bool CSwcMsgBusClient::startBehavior()
{
    CSwcCallLog::add("BusClient.startBehavior");
    return true;
}

void CSwcMsgBusClient::publishParameter(const PARI::CParameterPtr& parameter)
{
    const int id = PARI::CParameter::getIdOf(parameter);
    CSwcCallLog::add("BusClient.publishParameter " + std::to_string(id));
    std::erase_if(m_pending, [id](const PARI::CParameterPtr& kept) {
        return PARI::CParameter::getIdOf(kept) == id;
    });
    m_pending.push_back(parameter);
}

std::vector<PARI::CParameterPtr> CSwcMsgBusClient::takePendingParameters()
{
    std::vector<PARI::CParameterPtr> taken;
    taken.swap(m_pending);
    return taken;
}

void CSwcMsgBusClient::forceNotification()
{
    CSwcCallLog::add("BusClient.forceNotification");
}

void CSwcMsgBusClient::allowMessages(int enabledTimeout, int disabledTimeout)
{
    CSwcCallLog::add("BusClient.allowMessages " + std::to_string(enabledTimeout) + " " +
                     std::to_string(disabledTimeout));
}

void CSwcMsgBusClient::disallowMessages()
{
    CSwcCallLog::add("BusClient.disallowMessages");
}

void CSwcMsgBusClient::disableSnapshot()
{
    CSwcCallLog::add("BusClient.disableSnapshot");
}

void CSwcMsgBusClient::enableSnapshot()
{
    CSwcCallLog::add("BusClient.enableSnapshot");
}

void CSwcMsgBusClient::setOperations(CSwcOperations*)
{
    CSwcCallLog::add("BusClient.setOperations");
}

void CSwcMsgBusClient::setStitchManager(CStitchManager*)
{
    CSwcCallLog::add("BusClient.setStitchManager");
}

void CSwcMsgBusClient::setSewingController(ISewingController*)
{
    CSwcCallLog::add("BusClient.setSewingController");
}

} // namespace SWC
