// An output item: publishes the value of its nested node "Value" to the panels. Silent until
// announced; the announcement carries the label, the value of that moment, the display factor,
// the scale and the unit (the emulator applies none of them), and from then on every change of
// the value sends CMsgPFEItemValueChanged from the propagating thread. The announcement and the
// switch to sending happen under the propagation mutex, so no change falls between them.
//
// The three kinds differ only in their type name and the kind of value the panel shows.
#pragma once

#include "emulator/PFE/CItem.h"
#include "emulator/PFE/COutputExpression.h"
#include "emulator/PFEI/CMsgPFEItemValueChanged.h"

#include <atomic>

namespace PFE
{

class COutputItem : public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender,
                    public CItem,
                    public COutputExpression
{
public:
    using COutputExpression::getName;

    void initializeItem(SYMI::CStepTokenPtr token) override;
    std::string getItemId() const override { return m_itemId; }
    // "Value", the item id, "Description", "Factor", "RangeMin", "RangeMax", "Unit".
    void resolveOperands() override;
    void onValueChanged(double value) override;

    bool isAnnounced() const { return m_initialized.load(); }

protected:
    COutputItem() = default;

private:
    std::string m_description;
    double m_factor = 1.0;
    std::atomic<bool> m_initialized{false};
    double m_rangeMax = 0.0;
    double m_rangeMin = 0.0;
    std::string m_unit;
    // The item id's receiver list, taken at the announcement.
    MSGI::IMsgReceiverList* m_route = nullptr;
};

class CBinaryOutputItem final : public COutputItem
{
public:
    const char* getName() const override { return "BinaryOutputItem"; }
    uint32_t getItemType() const override { return 0; }
};

class CFloatingOutputItem final : public COutputItem
{
public:
    const char* getName() const override { return "FloatingOutputItem"; }
    uint32_t getItemType() const override { return 1; }
};

class CRoundOutputItem final : public COutputItem
{
public:
    const char* getName() const override { return "RoundOutputItem"; }
    uint32_t getItemType() const override { return 2; }
};

} // namespace PFE
