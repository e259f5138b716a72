// An input item: a node whose value a panel sets. At set-up its value is "InitialValue", or the
// value saved under its registry key; once announced it takes CMsgPFEChangeItemValue for its
// item id on the emulator's thread, and a new value propagates through the graph (an equal one
// passes nothing on). An input item is announced after each output item of its id, so one whose
// id no output item carries is never announced and never takes a value.
//
// The three kinds differ only in their type name and the kind of value the panel shows.
#pragma once

#include "emulator/PFE/CInputExpression.h"
#include "emulator/PFE/CItem.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"

namespace PFE
{

class CInputItem : public CItem,
                   public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver,
                   public CInputExpression
{
public:
    using CInputExpression::getName;

    // Subscribes the item id, then announces the item (an input: no label, value or scale).
    void initializeItem(SYMI::CStepTokenPtr token) override;
    std::string getItemId() const override { return m_itemId; }
    void resolveOperands() override;

    void receive(const PFEI::CMsgPFEChangeItemValue& message) override;
    using CInputExpression::receive;

protected:
    CInputItem() = default;
};

class CBinaryInputItem final : public CInputItem
{
public:
    const char* getName() const override { return "BinaryInputItem"; }
    uint32_t getItemType() const override { return 0; }
};

class CFloatingInputItem final : public CInputItem
{
public:
    const char* getName() const override { return "FloatingInputItem"; }
    uint32_t getItemType() const override { return 1; }
};

class CRoundInputItem final : public CInputItem
{
public:
    const char* getName() const override { return "RoundInputItem"; }
    uint32_t getItemType() const override { return 2; }
};

} // namespace PFE
