/*
 * Turns condition-set requests into calls on one check object per set name and publishes what that
 * object's sensors report. The receivers pass each message to onMessage, which finds the check
 * object or, for the two checking requests, makes it. Sensors are started for a single check or
 * for as long as a requester is listed, and their callbacks publish later changes without a new
 * request.
 */
#include "machine_control/CCV/CCCVMsgHandler.h"

#include "machine_control/CCV/CConditionSetDescriptorList.h"
#include "runtime/MSGI/IMsgSender.h"

#include <algorithm>

namespace CCV
{

template <class Msg> class CCCVMsgHandler::TReceiver : public MSGI::TMsgReceiver<Msg>
{
public:
    explicit TReceiver(CCCVMsgHandler& handler) : m_handler(handler) {}
    using MSGI::TMsgReceiver<Msg>::receive;
    void receive(const Msg& message) override { m_handler.onMessage(message); }

private:
    CCCVMsgHandler& m_handler;
};

namespace
{

// The requester a request names; a request that names none (a script's plain message, say)
// speaks for its sender's thread, the only thing its assertion and its ignore share.
template <class Msg> const void* requesterOf(const Msg& message)
{
    if (message.getRequester() != nullptr)
        return message.getRequester();
    const MSGI::IMsgSender* sender = message.getSender();
    // Requests with neither a requester nor a sender share the null key and so count as one
    // requester.
    return sender != nullptr ? static_cast<const void*>(sender->getThread()) : nullptr;
}

} // namespace

CCCVMsgHandler::CCheckConditionSet::CCheckConditionSet(std::string name,
                                                       CConditionSetDescriptorList& configuration)
    : m_name(std::move(name))
{
    if (auto* descriptor = configuration.findConditionSet(m_name))
    {
        for (CCVI::ECCVConditionItem item : descriptor->getConditionItems())
        {
            m_sensors.push_back(std::make_unique<CConditionItemStateSensor>(item));
            m_sensors.back()->setCallback(this);
        }
    }
}

CCCVMsgHandler::CCheckConditionSet::~CCheckConditionSet() = default;

bool CCCVMsgHandler::CCheckConditionSet::isFulfilled() const
{
    // With no sensors all_of is true, so a set without items counts as fulfilled.
    return std::all_of(m_sensors.begin(), m_sensors.end(),
                       [](const auto& sensor) { return sensor->isFulfilled(); });
}

void CCCVMsgHandler::CCheckConditionSet::setSensorsActive(bool active)
{
    for (const auto& sensor : m_sensors)
    {
        if (active)
            sensor->start();
        else
            sensor->stop();
    }
}

void CCCVMsgHandler::CCheckConditionSet::check()
{
    m_cancelReported = false;
    const bool idle = m_requesters.empty();
    // Sensors already running for a requester are left alone. Otherwise they are started just for
    // this check, and stopped only after the result has been read and sent.
    if (idle)
        setSensorsActive(true);
    m_result.send(m_name, isFulfilled());
    if (idle)
        setSensorsActive(false);
}

void CCCVMsgHandler::CCheckConditionSet::checkAndAssert(const void* requester)
{
    m_cancelReported = false;
    // A requester is listed once however often it asks, so a single ignore releases it.
    if (std::find(m_requesters.begin(), m_requesters.end(), requester) == m_requesters.end())
        m_requesters.push_back(requester);
    if (m_requesters.size() == 1)
        setSensorsActive(true);
    m_result.send(m_name, isFulfilled());
}

void CCCVMsgHandler::CCheckConditionSet::ignore(const void* requester)
{
    const auto found = std::find(m_requesters.begin(), m_requesters.end(), requester);
    // An ignore from a requester that is not listed must not stop the sensors others rely on.
    if (found == m_requesters.end())
        return;
    m_requesters.erase(found);
    if (m_requesters.empty())
        setSensorsActive(false);
}

void CCCVMsgHandler::CCheckConditionSet::onFulfilled()
{
    // One item's report is not enough: with two items, true is sent only once both hold.
    if (isFulfilled())
        m_result.send(m_name, true);
}

// A single violated item breaks the whole set, so false is sent without asking the other sensors.
void CCCVMsgHandler::CCheckConditionSet::onViolated()
{
    m_cancelReported = false;
    m_result.send(m_name, false);
}

void CCCVMsgHandler::CCheckConditionSet::onUserCancelled()
{
    // Several items may report a cancel, but it is published once until a new check, an assertion
    // or a violation clears the flag.
    if (m_cancelReported)
        return;
    m_cancelReported = true;
    m_cancel.send(m_name);
}

CCCVMsgHandler::CCCVMsgHandler(CConditionSetDescriptorList& configuration)
    : m_configuration(configuration)
{
    m_receivers.push_back(std::make_unique<TReceiver<CCVI::CMsgCCVCheckConditionSet>>(*this));
    m_receivers.push_back(
        std::make_unique<TReceiver<CCVI::CMsgCCVCheckAndAssertConditionSet>>(*this));
    m_receivers.push_back(std::make_unique<TReceiver<CCVI::CMsgCCVIgnoreConditionSet>>(*this));
}

CCCVMsgHandler::~CCCVMsgHandler()
{
    // Stops the receivers before the check objects they lead to are destroyed.
    m_receivers.clear();
}

CCCVMsgHandler::CCheckConditionSet* CCCVMsgHandler::findConditionSet(const std::string& name) const
{
    for (const auto& check : m_checks)
    {
        if (check->getName() == name)
            return check.get();
    }
    return nullptr;
}

CCCVMsgHandler::CCheckConditionSet& CCCVMsgHandler::obtain(const std::string& name)
{
    if (CCheckConditionSet* found = findConditionSet(name))
        return *found;
    // Each check object has its own allocation, because its sensors keep a pointer to it that must
    // survive growth of the vector.
    m_checks.push_back(std::make_unique<CCheckConditionSet>(name, m_configuration));
    return *m_checks.back();
}

void CCCVMsgHandler::onMessage(const CCVI::CMsgCCVCheckConditionSet& message)
{
    obtain(message.getConditionName()).check();
}

void CCCVMsgHandler::onMessage(const CCVI::CMsgCCVCheckAndAssertConditionSet& message)
{
    obtain(message.getConditionName()).checkAndAssert(requesterOf(message));
}

void CCCVMsgHandler::onMessage(const CCVI::CMsgCCVIgnoreConditionSet& message)
{
    // Only looks the name up: an ignore for a set never requested makes no check object.
    if (CCheckConditionSet* check = findConditionSet(message.getConditionName()))
        check->ignore(requesterOf(message));
}

} // namespace CCV
