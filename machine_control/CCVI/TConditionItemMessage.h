// The shape of the messages that carry one condition item: the item's value in memory, its name
// on the wire ("ConditionItemName"). A name read that is not in the table arrives as
// UNDEFINED; the text as it was read stays available for reports.
#pragma once

#include "machine_control/CCVI/ECCVConditionItem.h"
#include "runtime/MSGI/TMessage.h"

#include <string>

namespace CCVI
{

template <class Derived> class TConditionItemMessage : public MSGI::TMessage<Derived>
{
public:
    TConditionItemMessage() = default;
    explicit TConditionItemMessage(ECCVConditionItem item)
        : m_item(item), m_itemName(conditionItemToName(item))
    {
    }

    ECCVConditionItem getConditionItem() const { return m_item; }
    // The name as sent or read.
    const std::string& getConditionItemName() const { return m_itemName; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "ConditionItemName", m_itemName);
        m_item = conditionItemFromName(m_itemName);
        serializeMore(context);
    }

protected:
    // The attributes after the item, in stream order.
    virtual void serializeMore(SERI::ISerContext&) {}

private:
    ECCVConditionItem m_item = UNDEFINED;
    std::string m_itemName = conditionItemToName(UNDEFINED);
};

} // namespace CCVI
