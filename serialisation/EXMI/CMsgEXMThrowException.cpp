/*
 * Turns the delivery of a message into a throw at the exception manager, then returns the result
 * of the ordinary delivery.
 */
#include "serialisation/EXMI/CMsgEXMThrowException.h"

#include "serialisation/EXMI/CTAV_Info.h"
#include "serialisation/EXMI/IExmMGR.h"

namespace EXMI
{

bool CMsgEXMThrowException::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                               MSGI::IMsgReceiver* target)
{
    // With a null manager no exception is created.
    if (IExmMGR* manager = IExmMGR::getInstance())
        manager->throwException(new CTAV_Info(m_id, m_severity, m_info.c_str()));
    return TMessage::deliverToReceivers(receivers, target);
}

} // namespace EXMI
