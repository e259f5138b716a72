#include "scripts/CMDI/ICmdCB.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace CMDI
{

ICmdCB::CAsyncNotifier::CAsyncNotifier(ICmdCB& owner) : m_owner(owner)
{
    setShouldDelete(false);
    root()
        .leaf("running")
        .on<evCMDINotifySuccessful>([this] { m_owner.cmdSuccessful(); })
        .on<evCMDINotifyFailed>([this] { m_owner.cmdFailed(); });
}

void ICmdCB::CAsyncNotifier::post(bool successful)
{
    OMEvent* event =
        successful ? static_cast<OMEvent*>(&m_successful) : static_cast<OMEvent*>(&m_failed);
    // The end of a command waits behind a full queue, as its steps do: a flood on the script's
    // thread slows the script, it does not end the machine.
    const bool accepted = sendKept(event);
    TCSI_ASSERT(accepted);
}

ICmdCB::ICmdCB() : m_notifier(new CAsyncNotifier(*this))
{
    const bool started = m_notifier->startBehavior();
    TCSI_ASSERT(started);
}

ICmdCB::~ICmdCB()
{
    delete m_notifier;
}

void ICmdCB::notifySuccessful()
{
    m_notifier->setThread(getThread());
    m_notifier->post(true);
}

void ICmdCB::notifyFailed()
{
    m_notifier->setThread(getThread());
    m_notifier->post(false);
}

} // namespace CMDI
