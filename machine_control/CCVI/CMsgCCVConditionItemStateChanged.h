// The current state of one condition item: fulfilled or not, and whether the user must confirm
// it before it counts again.
//
// The class keeps the process-wide registry of condition item states, guarded by its channel's
// mutex: the last delivered state of each item (a repeated identical state is not delivered
// at all, so receivers see only changes), how many active sensors observe each item, and how
// many further violations of each item are reported (CMsgCCVConditionItemViolated). A state
// for "UNDEFINED" (a name that is not in the table arrives so) is dropped with an error trace
// naming the text.
#pragma once

#include "machine_control/CCVI/TConditionItemMessage.h"

namespace CCVI
{

class CMsgCCVConditionItemStateChanged
    : public TConditionItemMessage<CMsgCCVConditionItemStateChanged>
{
    MSGI_MESSAGE_BASE(CMsgCCVConditionItemStateChanged, 30)

public:
    // A state whose last value is kept: never dropped for a full queue.
    bool keepsState() const override { return true; }
    int64_t getStateKey() const override { return getConditionItem(); }
    CMsgCCVConditionItemStateChanged() = default;
    CMsgCCVConditionItemStateChanged(ECCVConditionItem item, bool fulFilled,
                                     bool needsUserConfirmation)
        : TConditionItemMessage(item), m_fulFilled(fulFilled),
          m_needsUserConfirmation(needsUserConfirmation)
    {
    }

    bool getFulFilled() const { return m_fulFilled; }
    bool getNeedsUserConfirmation() const { return m_needsUserConfirmation; }

    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // The registry. True when no state of the item was delivered yet.
    static bool getLastFulFilled(ECCVConditionItem item);
    // False when no state of the item was delivered yet.
    static bool getLastNeedsUserConfirmation(ECCVConditionItem item);
    // One observer more (true) or less (false); an item outside the table or a count below 0
    // is a broken invariant.
    static void setConditionItemObserved(ECCVConditionItem item, bool on);
    static bool isConditionItemObserved(ECCVConditionItem item);
    // -1 is without limit.
    static void setViolationReportCount(ECCVConditionItem item, int count);
    static int getViolationReportCount(ECCVConditionItem item);
    // True when the item's violation may be reported now; a limit above 0 goes down by one.
    static bool consumeViolationReport(ECCVConditionItem item);
    // Every item back to no state delivered and no report limit, as at start: a machine's end
    // forgets them (a next machine in the process would otherwise not be told a state equal to
    // the last one), and so do tests that start afresh. The observer counts stay: the sensors
    // that hold them give them back.
    static void forgetStates();

    using CMsgCCVConditionItemStateChangedSender =
        MSGI::TMsgSender<CMsgCCVConditionItemStateChanged>;
    using CMsgCCVConditionItemStateChangedReceiver =
        MSGI::TMsgReceiver<CMsgCCVConditionItemStateChanged>;

protected:
    void serializeMore(SERI::ISerContext& context) override
    {
        SERI::declare(context, "FulFilled", m_fulFilled);
        SERI::declare(context, "NeedsUserConfirmation", m_needsUserConfirmation);
    }

private:
    bool m_fulFilled = false;
    bool m_needsUserConfirmation = false;
};

} // namespace CCVI
