// The root of every element tree (level 1): its patterns as children, the combination-level
// properties turned into control links and state outputs (repeat count and remainder,
// mirroring, orientation, length-control mode, accessory recommendations, baseline position),
// and the machine's own control inputs and state outputs handed over by the processor, which
// every element below finds when no element defines the id. Stored as "Combination" with
// "Title" and "Property" only: the packer stores the patterns beside it.
//
// Combinations come from a pool of blocks of their own size. Used like the whole tree, by one
// thread at a time; controlLinkChanged runs on the thread that changed the link.
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "pattern_model/USP/AAdvancedElement.h"

#include <map>
#include <vector>

namespace USP
{

class CCombination : public AAdvancedElement
{
    CSMALLOBJECTPOOL_DECLARE(CCombination)

public:
    using LinkMap = std::map<int, IOperandPtr>;

    CCombination(float x, float y);
    ~CCombination() override;

    const char* getName() const override { return "Combination"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    int32_t getVersion() const override { return static_cast<int32_t>(m_version); }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    bool calculateExtents() override;
    void getControlInputOperand(IOperandPtr& out, int id) override;
    void getMachineControlInputKeys(PARI::CParameterIdSet& keys) override;
    void getMachineStateOutputKeys(PARI::CParameterIdSet& keys) override;
    // The own count; 0 (endless) answers 9999. A combination without the property is a
    // programming error.
    int getRepeatCount() override;
    int getRepeatRemainder() override;
    void getStateOutputOperand(IOperandPtr& out, int id) override;
    int getType() const override { return TYPE_COMBINATION; }
    bool getVerticalMirror(bool inherit) override;
    void invertSegmentOffsetX() override;
    AElement* makeCopy() override;
    void mirrorVertical(float startX, float other) override;
    bool checkLevelSettings() override;
    bool traceIfInvalid() override;
    void releaseOwn() override;
    bool createControlLinks() override;
    bool removeControlLinks() override;
    bool initializeCounters() override { return true; }

    void controlLinkChanged(int parameterId) override;

    virtual bool createBaselinePositionControlLink();
    virtual bool createMirrorControlLinks();
    virtual bool createAccessoryControlLinks();
    virtual bool createLengthControlModeControlLink();
    virtual bool createRepeatControlLinks();
    virtual bool removeBaselinePositionKeys();
    virtual bool removeMirrorKeys();
    virtual bool removeAccessoryKeys();
    virtual bool removeLengthControlModeKeys();
    virtual bool removeRepeatKeys();
    virtual bool createRepeatCondition();

    // The processor's machine links by parameter id.
    void setMachineControlInputs(const LinkMap& links);
    void setMachineStateOutputs(const LinkMap& links);

private:
    void onRepeatCountChanged();
    // A control link on the own property of the id, or empty without one.
    IOperandPtr linkOnOwnProperty(int id);

    std::vector<int32_t> m_machineControlInputKeys;
    LinkMap m_machineControlInputs;
    std::vector<int32_t> m_machineStateOutputKeys;
    LinkMap m_machineStateOutputs;
    uint16_t m_objectId = 0;
    uint32_t m_version = 0;
    PARI::CParameterHandle m_lastRepeatCount;
};

} // namespace USP
