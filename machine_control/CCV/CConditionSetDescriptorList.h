// The condition set configuration ("CCV_ConditionSets", object id 1): per set name, the names
// of the condition items that must all hold. Read once while the configuration is read and
// checked whole there (validate); afterwards only looked up, on the CCV thread.
#pragma once

#include "machine_control/CCVI/ECCVConditionItem.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CCV
{

class CConditionSetDescriptorList : public SERI::IComplexType, public SERI::IComplexTypeFactory
{
public:
    static constexpr const char* CLASS_NAME = "CCV_ConditionSets";

    // One set: its item names ("Conditions") in the configured order.
    class CConditionSetDescriptor : public SERI::IComplexType
    {
    public:
        static constexpr const char* CLASS_NAME = "ConditionSet";

        const char* getName() const override { return CLASS_NAME; }
        void serializeAttributes(SERI::ISerContext& context) override;
        uint16_t getObjectId() const override { return 1; }
        void setObjectId(uint16_t) override {}

        const std::vector<std::string>& getConditions() const { return m_conditions; }
        void setConditions(std::vector<std::string> conditions)
        {
            m_conditions = std::move(conditions);
            m_items.clear();
        }
        // The items of the names, in order, names that are no item left out; resolved at the
        // first call that finds any.
        const std::vector<CCVI::ECCVConditionItem>& getConditionItems();

    private:
        std::vector<std::string> m_conditions;
        std::vector<CCVI::ECCVConditionItem> m_items;
    };

    using SetMap = std::map<std::string, std::unique_ptr<CConditionSetDescriptor>>;

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return 1; }
    void setObjectId(uint16_t) override {}
    int32_t getVersion() const override { return 1; }
    // The map's values: "ConditionSet"; any other class gives nothing and is left out.
    SERI::IComplexType* create(const std::string& className) override;

    // Every name of every set is an item of the table; each one that is not is traced as an
    // error naming the set and the name.
    bool validate() const;
    // The set of exactly that name, or null.
    CConditionSetDescriptor* findConditionSet(const std::string& name) const;

    SetMap& getSets() { return m_sets; }

private:
    SetMap m_sets;
};

} // namespace CCV
