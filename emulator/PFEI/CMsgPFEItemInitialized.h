// An emulator item announces itself: its id, its kind of value, whether it is an output item,
// and for output items the label, current value, display factor, scale and unit a panel shows.
//
// Every receiver holds an item filter, empty at construction: an empty filter takes the
// announcements of all items, any other only those of that item id. The filter is kept and read
// under the channel's mutex; delivery offers the message, in the channel's order, to each
// receiver whose filter matches (an addressed send goes to its target alone).
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>

namespace PFEI
{

class CMsgPFEItemInitialized : public MSGI::TMessage<CMsgPFEItemInitialized>
{
    MSGI_MESSAGE_BASE(CMsgPFEItemInitialized, 1000)

public:
    CMsgPFEItemInitialized() = default;
    CMsgPFEItemInitialized(std::string itemId, uint32_t itemType, bool output,
                           std::string description, double value, double factor, double rangeMin,
                           double rangeMax, std::string unit)
        : m_itemId(std::move(itemId)), m_itemType(itemType), m_output(output),
          m_description(std::move(description)), m_value(value), m_factor(factor),
          m_rangeMin(rangeMin), m_rangeMax(rangeMax), m_unit(std::move(unit))
    {
    }

    const std::string& getItemId() const { return m_itemId; }
    // 0 binary, 1 floating, 2 round.
    uint32_t getItemType() const { return m_itemType; }
    bool isOutput() const { return m_output; }
    const std::string& getDescription() const { return m_description; }
    double getValue() const { return m_value; }
    double getFactor() const { return m_factor; }
    double getRangeMin() const { return m_rangeMin; }
    double getRangeMax() const { return m_rangeMax; }
    const std::string& getUnit() const { return m_unit; }

    void serializeAttributes(SERI::ISerContext& context) override;
    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    class CMsgPFEItemInitializedReceiver : public MSGI::TMsgReceiver<CMsgPFEItemInitialized>
    {
    public:
        // Leaves the channel before the filter goes, so no delivery reads a dead filter.
        ~CMsgPFEItemInitializedReceiver() override;

        void setItemFilter(const std::string& itemId);
        std::string getItemFilter() const;

    private:
        friend class CMsgPFEItemInitialized;
        std::string m_itemFilter;
    };

    using CMsgPFEItemInitializedSender = MSGI::TMsgSender<CMsgPFEItemInitialized>;

private:
    std::string m_itemId;
    uint32_t m_itemType = 0;
    bool m_output = false;
    std::string m_description;
    double m_value = 0.0;
    double m_factor = 0.0;
    double m_rangeMin = 0.0;
    double m_rangeMax = 0.0;
    std::string m_unit;
};

} // namespace PFEI
