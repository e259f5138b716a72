/*
 * Filters condition item states on delivery and keeps what was delivered last, with observer and
 * report counts, in one table indexed by item. Delivery compares a new state with the table,
 * stores it if it differs and only then passes it to the receivers. The static functions read and
 * change the same table from outside a delivery, so they take the channel's mutex themselves.
 * CMsgCCVConditionItemViolated draws on the report counts for its own delivery.
 */
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"

#include "machine_control/CCVI/CCVITraceZone.h"
#include "runtime/MSGI/LastStates.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace CCVI
{

namespace
{

// Guarded by the class channel's mutex.
struct CRegistry
{
    // Tells a state that was delivered as false from one that never came; without it a first "not
    // fulfilled" would look like a repeat and be dropped.
    bool known[LAST_ENUM] = {};
    bool fulFilled[LAST_ENUM] = {};
    bool needsUserConfirmation[LAST_ENUM] = {};
    int observers[LAST_ENUM] = {};
    int violationReports[LAST_ENUM];

    // Zero would mean that no violation may be reported, so the counts have to be set to -1,
    // without limit, one by one.
    CRegistry()
    {
        for (int& count : violationReports)
        {
            count = -1;
        }
    }
};

CRegistry& registry()
{
    static CRegistry instance;
    return instance;
}

// UNDEFINED has a slot in the arrays but is no real item, so 1 to LAST_ENUM - 1 pass.
bool isItem(ECCVConditionItem item)
{
    return item > UNDEFINED && item < LAST_ENUM;
}

CMutex& channelMutex()
{
    return CMsgCCVConditionItemStateChanged::getStaticChannel().getMutex();
}

} // namespace

// Takes no lock here, unlike the static functions: the channel's mutex that guards the table has
// to be held by the caller.
bool CMsgCCVConditionItemStateChanged::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                                          MSGI::IMsgReceiver* target)
{
    const ECCVConditionItem item = getConditionItem();
    if (!isItem(item))
    {
        traceError("CMsgCCVConditionItemStateChanged: unknown condition item \"" +
                   getConditionItemName() + "\" dropped");
        return false;
    }
    CRegistry& states = registry();
    // Both flags must match for a repeat: fulfilled unchanged but confirmation newly needed is
    // still delivered.
    if (states.known[item] && states.fulFilled[item] == m_fulFilled &&
        states.needsUserConfirmation[item] == m_needsUserConfirmation)
    {
        return false;
    }
    // The table is updated before the receivers are called, so it already shows the new state when
    // they run.
    states.known[item] = true;
    states.fulFilled[item] = m_fulFilled;
    states.needsUserConfirmation[item] = m_needsUserConfirmation;
    return TMessage::deliverToReceivers(receivers, target);
}

bool CMsgCCVConditionItemStateChanged::getLastFulFilled(ECCVConditionItem item)
{
    CMutexGuard guard(channelMutex());
    // Without a delivered state, or for a value that is no item, the answer is true; false needs a
    // delivered "not fulfilled".
    return !isItem(item) || !registry().known[item] || registry().fulFilled[item];
}

bool CMsgCCVConditionItemStateChanged::getLastNeedsUserConfirmation(ECCVConditionItem item)
{
    CMutexGuard guard(channelMutex());
    return isItem(item) && registry().known[item] && registry().needsUserConfirmation[item];
}

void CMsgCCVConditionItemStateChanged::setConditionItemObserved(ECCVConditionItem item, bool on)
{
    // The lower bound lets UNDEFINED through, so slot 0 can be counted too, although no state is
    // ever stored for it.
    TCSI_ASSERT_TEXT(item >= UNDEFINED && item < LAST_ENUM,
                     "observer of a condition item outside the table");
    CMutexGuard guard(channelMutex());
    int& count = registry().observers[item];
    count += on ? 1 : -1;
    TCSI_ASSERT_TEXT(count >= 0, "more observers of a condition item left than came");
}

bool CMsgCCVConditionItemStateChanged::isConditionItemObserved(ECCVConditionItem item)
{
    if (item < UNDEFINED || item >= LAST_ENUM)
    {
        return false;
    }
    CMutexGuard guard(channelMutex());
    return registry().observers[item] > 0;
}

void CMsgCCVConditionItemStateChanged::setViolationReportCount(ECCVConditionItem item, int count)
{
    TCSI_ASSERT_TEXT(item >= UNDEFINED && item < LAST_ENUM,
                     "report count of a condition item outside the table");
    CMutexGuard guard(channelMutex());
    registry().violationReports[item] = count;
}

int CMsgCCVConditionItemStateChanged::getViolationReportCount(ECCVConditionItem item)
{
    if (item < UNDEFINED || item >= LAST_ENUM)
    {
        return -1;
    }
    CMutexGuard guard(channelMutex());
    return registry().violationReports[item];
}

// Test and decrement happen under one lock, so two threads cannot both use up the last permitted
// report.
bool CMsgCCVConditionItemStateChanged::consumeViolationReport(ECCVConditionItem item)
{
    if (item < UNDEFINED || item >= LAST_ENUM)
    {
        return true;
    }
    CMutexGuard guard(channelMutex());
    int& count = registry().violationReports[item];
    // With a count of 2, two calls return true (2 to 1, 1 to 0) and the third returns false. A
    // count of -1 skips both branches and stays -1.
    if (count == 0)
    {
        return false;
    }
    if (count > 0)
    {
        --count;
    }
    return true;
}

void CMsgCCVConditionItemStateChanged::forgetStates()
{
    CMutexGuard guard(channelMutex());
    CRegistry& states = registry();
    for (int item = 0; item < LAST_ENUM; ++item)
    {
        states.known[item] = false;
        states.fulFilled[item] = false;
        states.needsUserConfirmation[item] = false;
        states.violationReports[item] = -1;
    }
}

// A machine's end forgets it, as every store of what messages told last.
const bool g_conditionItemStatesForgotten =
    MSGI::registerLastState(&CMsgCCVConditionItemStateChanged::forgetStates);

} // namespace CCVI
