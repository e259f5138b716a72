// What every emulator item shares: its item id, read from the node's attribute "ItemId", by
// which it meets the panels and the items of the other direction, the kind of value it holds
// for a panel (0 binary, 1 floating, 2 round), and the sender of its announcement.
#pragma once

#include "emulator/PFEI/CMsgPFEItemInitialized.h"

#include <string>

namespace PFE
{

class CExpression;

class CItem : public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender
{
public:
    virtual ~CItem() = default;

    // The item id from the node's attribute "ItemId".
    virtual void readItemId(CExpression& node);
    virtual uint32_t getItemType() const = 0;

    const std::string& getItemIdText() const { return m_itemId; }

protected:
    CItem() = default;

    std::string m_itemId;
};

} // namespace PFE
