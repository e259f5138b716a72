// The events of the bus statechart (ids 401 to 403). evSendMsg carries one reference to its
// message: dropping the event, taken or refused, drops the reference.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "platform/oxf/OMEvent.h"

namespace MSBI
{
class IMsg;
}

namespace MSB
{

struct evInitializeMSB : OMEventOf<401>
{
};

class evSendMsg : public OMEventOf<402>
{
    CSMALLOBJECTPOOL_DECLARE(evSendMsg)

public:
    // Takes over one reference the caller holds.
    explicit evSendMsg(MSBI::IMsg* message) : m_message(message) {}
    ~evSendMsg() override;

    MSBI::IMsg* getMessage() const { return m_message; }
    // Hands the reference to the caller; the event then holds none.
    MSBI::IMsg* takeMessage();

private:
    MSBI::IMsg* m_message;
};

struct evMSBTerminate : OMEventOf<403>
{
};

} // namespace MSB
