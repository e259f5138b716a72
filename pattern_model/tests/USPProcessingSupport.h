// Driving element trees as the stitch processor does, for the tests: the machine's default links
// and the two state outputs the processor adds on the combination, an owner that records every
// call by name and value (and, like the processor, can take published values over into the
// tree's links), and a one-line description of a repeat condition tree.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterIdSet.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CMachineDefaultFactory.h"
#include "pattern_model/USP/CRepeatConditionCompared.h"
#include "pattern_model/USP/CRepeatConditionCountedAscending.h"
#include "pattern_model/USP/CRepeatConditionCountedDescending.h"
#include "pattern_model/USP/CRepeatConditionObserved.h"
#include "pattern_model/USP/CRepeatConditionSwitched.h"
#include "pattern_model/USP/CRepeatConditionTriggered.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_model/tests/USPTestSupport.h"

#include <cstdio>
#include <string>
#include <vector>

namespace USPTest
{

// Lists every call as "<operation> <key name> <value>", the value as the TEMP value with
// inheritance. With a tree set, published values are written into the TEMP layer of the tree's
// link of that id (found from that element upwards), as the processor's own links would take
// them; `accept` is what changeControlLinkValue answers.
class CCallRecorder : public USP::IParameterNotifier
{
public:
    void changeControlLinkRange(const PARI::CParameterPtr& p, bool, bool, int, int, int) override
    {
        add("changeControlLinkRange", p);
    }
    bool changeControlLinkValue(const PARI::CParameterPtr& p, bool, bool, int, int, int) override
    {
        add("changeControlLinkValue", p);
        if (tree != nullptr && accept)
        {
            USP::IOperandPtr link;
            tree->getEffectiveControlInputOperand(link, p->getId());
            takeOver(link, p);
        }
        return accept;
    }
    void changeStateOutputRange(const PARI::CParameterPtr& p, bool, bool, int, int, int) override
    {
        add("changeStateOutputRange", p);
    }
    void changeStateOutputValue(const PARI::CParameterPtr& p, bool, bool, int, int, int) override
    {
        add("changeStateOutputValue", p);
        if (tree != nullptr)
        {
            USP::IOperandPtr link;
            tree->getEffectiveStateOutputOperand(link, p->getId());
            takeOver(link, p);
        }
    }
    void stateOutputChanged(int id) override { calls.push_back("stateOutputChanged " + name(id)); }

    static std::string name(int id)
    {
        return PARI::CParameterKeyTable::getNameById(static_cast<int16_t>(id));
    }

    std::vector<std::string> calls;
    USP::AElement* tree = nullptr;
    bool accept = true;

private:
    void add(const char* operation, const PARI::CParameterPtr& p)
    {
        const PARI::CVariant* value = p->getValue(PARI::TEMP, true);
        char text[32] = "-";
        if (value != nullptr && !value->isEmpty())
        {
            std::snprintf(text, sizeof text, "%g", value->getDouble());
        }
        calls.push_back(std::string(operation) + " " + name(p->getId()) + " " + text);
    }
    static void takeOver(const USP::IOperandPtr& link, const PARI::CParameterPtr& p)
    {
        const PARI::CVariant* value = p->getValue(PARI::TEMP, true);
        if (!link.isNull() && !link->getParameter().isNull() && value != nullptr)
        {
            link->getParameter()->setTempValue(new PARI::CVariant(*value));
        }
    }
};

// The machine default factory's links handed to the combination, as the processor does, then the
// sewable range (returned, for tests that change it) and the snapshot mode the processor adds.
inline USP::IOperandPtr addProcessingLinks(USP::AElement& root, double sewableMin = -3.0,
                                           double sewableMax = 3.0)
{
    USP::CMachineDefaultFactory::create();
    USP::IMachineDefaultFactory* machine = USP::CMachineDefaultFactory::getInstance();
    PARI::CParameterIdSet keys;
    std::vector<int32_t> ids;
    USP::CCombination::LinkMap inputs;
    USP::CCombination::LinkMap outputs;
    machine->getMachineControlInputKeys(keys);
    keys.toIds(ids);
    for (int32_t id : ids)
    {
        inputs[id] = machine->getMachineControlInput(id);
    }
    machine->getMachineStateOutputKeys(keys);
    keys.toIds(ids);
    for (int32_t id : ids)
    {
        outputs[id] = machine->getMachineStateOutput(id);
    }
    auto& combination = dynamic_cast<USP::CCombination&>(root);
    combination.setMachineControlInputs(inputs);
    combination.setMachineStateOutputs(outputs);
    USP::IOperandPtr sewable(
        new USP::CControlLink(makeParameter(PARI::SEW_RANGE_SEWABLE, 0, sewableMin, sewableMax)));
    root.addStateOutputLink(PARI::SEW_RANGE_SEWABLE, sewable);
    root.addStateOutputLink(PARI::SEW_SNAPSHOT_MODE,
                            new USP::CControlLink(PARI::CParameterHandle(new PARI::CParameter(
                                PARI::SEW_SNAPSHOT_MODE, new PARI::CVariant(false)))));
    return sewable;
}

// Kind(label) and, for a switched condition, [selector; after switch; before switch].
inline std::string describeCondition(const USP::IRepeatConditionPtr& condition)
{
    USP::IRepeatCondition* c = condition.get();
    if (c == nullptr)
    {
        return "-";
    }
    if (auto* switched = dynamic_cast<USP::CRepeatConditionSwitched*>(c))
    {
        return std::string("Switched(") + c->getLabel() + ")[" +
               describeCondition(switched->getSelector()) + "; " +
               describeCondition(switched->getAfterSwitch()) + "; " +
               describeCondition(switched->getBeforeSwitch()) + "]";
    }
    std::string kind = "?";
    if (dynamic_cast<USP::CRepeatConditionTriggered*>(c) != nullptr)
    {
        kind = "Triggered";
    }
    else if (dynamic_cast<USP::CRepeatConditionObserved*>(c) != nullptr)
    {
        kind = "Observed";
    }
    else if (dynamic_cast<USP::CRepeatConditionCompared*>(c) != nullptr)
    {
        kind = "Compared";
    }
    else if (dynamic_cast<USP::CRepeatConditionCountedDescending*>(c) != nullptr)
    {
        kind = "CountedDescending";
    }
    else if (dynamic_cast<USP::CRepeatConditionCountedAscending*>(c) != nullptr)
    {
        kind = "CountedAscending";
    }
    return kind + "(" + c->getLabel() + ")";
}

} // namespace USPTest
