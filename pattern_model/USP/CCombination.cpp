#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/LinkGeneration.h"

#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CRepeatConditionCountedDescending.h"
#include "pattern_model/USP/IElementFactory.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "serialisation/SERI/Declare.h"

#include <algorithm>

namespace USP
{

namespace
{

constexpr int kAccessoryIds[] = {
    PARI::TAV_PRESSER_FOOT_RECOMMENDATION, PARI::TAV_PRESSER_FOOT_ALTERNATIVES,
    PARI::TAV_PRESSER_FOOT_ACCESSORIES,    PARI::TAV_NEEDLE_RECOMMENDATION,
    PARI::TAV_NEEDLE_ALTERNATIVES,         PARI::TAV_NEEDLE_ACCESSORIES,
    PARI::TAV_STITCH_PLATE_RECOMMENDATION, PARI::TAV_STITCH_PLATE_ALTERNATIVES,
    PARI::TAV_STITCH_PLATE_ACCESSORIES};

int32_t effectiveLong(const IOperandPtr& operand)
{
    if (operand.isNull())
    {
        return 0;
    }
    PARI::CParameterHandle parameter = operand->getParameter();
    const PARI::CVariant* value =
        parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
    return value != nullptr ? value->getLong() : 0;
}

} // namespace

CSMALLOBJECTPOOL_DEFINE(CCombination)

CCombination::CCombination(float x, float y) : AAdvancedElement(x, y, "(combination)") {}

CCombination::~CCombination() = default;

void CCombination::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Title", m_title);
    declareProperty(context);
}

bool CCombination::calculateExtents()
{
    m_extentX = m_maxX = m_minX = 0.0F;
    m_extentFfx = m_maxFfx = m_minFfx = 0.0F;
    m_maxStepY = m_maxY = m_minY = 0.0F;
    m_skipActions = false;
    bool first = true;
    for (AElement* pattern : m_children)
    {
        if (pattern == nullptr || !pattern->calculateExtents())
        {
            return false;
        }
        m_extentX = std::max(m_extentX, pattern->getExtentX());
        m_extentFfx = std::max(m_extentFfx, pattern->getExtentFfx());
        m_maxStepY = std::max(m_maxStepY, pattern->getMaxStepY());
        if (first)
        {
            m_maxX = pattern->getMaxX();
            m_maxFfx = pattern->getMaxFfx();
            m_maxY = pattern->getMaxY();
            m_minX = pattern->getMinX();
            m_minFfx = pattern->getMinFfx();
            m_minY = pattern->getMinY();
            pattern->getStartPoint(m_startPoint);
            first = false;
        }
        else
        {
            m_maxX = std::max(m_maxX, pattern->getMaxX());
            m_maxFfx = std::max(m_maxFfx, pattern->getMaxFfx());
            m_maxY = std::max(m_maxY, pattern->getMaxY());
            m_minX = std::min(m_minX, pattern->getMinX());
            m_minFfx = std::min(m_minFfx, pattern->getMinFfx());
            m_minY = std::min(m_minY, pattern->getMinY());
        }
        m_skipActions = m_skipActions || pattern->hasSkipActions();
    }
    return true;
}

void CCombination::getControlInputOperand(IOperandPtr& out, int id)
{
    AElement::getControlInputOperand(out, id);
    if (out.isNull())
    {
        auto found = m_machineControlInputs.find(id);
        if (found != m_machineControlInputs.end())
        {
            out = found->second;
        }
    }
}

void CCombination::getStateOutputOperand(IOperandPtr& out, int id)
{
    AElement::getStateOutputOperand(out, id);
    if (out.isNull())
    {
        auto found = m_machineStateOutputs.find(id);
        if (found != m_machineStateOutputs.end())
        {
            out = found->second;
        }
    }
}

void CCombination::getMachineControlInputKeys(PARI::CParameterIdSet& keys)
{
    keys.clear();
    for (int32_t id : m_machineControlInputKeys)
    {
        keys.insert(id);
    }
}

void CCombination::getMachineStateOutputKeys(PARI::CParameterIdSet& keys)
{
    keys.clear();
    for (int32_t id : m_machineStateOutputKeys)
    {
        keys.insert(id);
    }
}

void CCombination::setMachineControlInputs(const LinkMap& links)
{
    m_machineControlInputs = links;
    linksChanged();
    m_machineControlInputKeys.clear();
    for (const auto& entry : links)
    {
        m_machineControlInputKeys.push_back(entry.first);
    }
}

void CCombination::setMachineStateOutputs(const LinkMap& links)
{
    m_machineStateOutputs = links;
    linksChanged();
    m_machineStateOutputKeys.clear();
    for (const auto& entry : links)
    {
        m_machineStateOutputKeys.push_back(entry.first);
    }
}

int CCombination::getRepeatCount()
{
    int32_t count = 0;
    if (!getOwnLong(PARI::SEW_COMBINATION_REPEAT_COUNT, count))
    {
        unsupported();
    }
    return count == 0 ? 9999 : count;
}

int CCombination::getRepeatRemainder()
{
    IOperandPtr remainder;
    AElement::getStateOutputOperand(remainder, PARI::SEW_COMBINATION_REPEAT_REMAINDER);
    if (remainder.isNull())
    {
        return 0;
    }
    const int32_t left = effectiveLong(remainder);
    int32_t count = -1;
    if (left == 0 && getOwnLong(PARI::SEW_COMBINATION_REPEAT_COUNT, count) && count == 0)
    {
        return 9999;
    }
    return left;
}

bool CCombination::getVerticalMirror(bool)
{
    return getOwnFlag(PARI::SEW_COMBINATION_MIRROR_VERTICAL);
}

void CCombination::invertSegmentOffsetX()
{
    for (const AElementPtr& pattern :
         std::vector<AElementPtr>(m_children.begin(), m_children.end()))
    {
        if (pattern.isNull())
        {
            unsupported();
        }
        pattern->invertSegmentOffsetX();
    }
    PARI::CParameterHandle offset;
    getOwnProperty(offset, PARI::SEW_COMBINATION_OFFSET_X);
    const PARI::CVariant* value = offset.isNull() ? nullptr : offset->getValue(PARI::TEMP, true);
    if (value != nullptr)
    {
        offset->setTempValue(new PARI::CVariant(value->getFloat() * -1.0F));
    }
}

AElement* CCombination::makeCopy()
{
    auto* copy = static_cast<CCombination*>(getElementFactory()->createCombination());
    copy->m_objectId = m_objectId;
    if (m_propertySet != nullptr)
    {
        copy->copyPropertiesFrom(*m_propertySet);
    }
    copy->m_title = m_title;
    for (AElement* pattern : m_children)
    {
        copy->addChild(pattern->makeCopy());
    }
    return copy;
}

void CCombination::mirrorVertical(float startX, float other)
{
    reverseChildren(false);
    for (const AElementPtr& pattern :
         std::vector<AElementPtr>(m_children.begin(), m_children.end()))
    {
        pattern->mirrorVertical(startX, other);
    }
}

bool CCombination::checkLevelSettings()
{
    if (isCombinationMode() &&
        (hasEffectiveProperty(PARI::SEW_LMS_IS_ACTIVE) || isLengthControlModeFour() ||
         hasEffectiveProperty(PARI::SEW_STITCH_COUNTER_IS_ACTIVE)))
    {
        getErrorHandler().error(29, "ButtonholeMode in CombinationMode");
        return false;
    }
    if (m_children.size() < 1)
    {
        getErrorHandler().error(11, "Combination");
        return false;
    }
    return true;
}

bool CCombination::traceIfInvalid()
{
    if (!m_controlLinksValid)
    {
        getErrorHandler().error(34, "Combination");
        return false;
    }
    return true;
}

void CCombination::releaseOwn()
{
    IOperandPtr remainder;
    AElement::getStateOutputOperand(remainder, PARI::SEW_COMBINATION_REPEAT_REMAINDER);
    if (!remainder.isNull() && m_owner != nullptr)
    {
        m_owner->stateOutputChanged(PARI::SEW_COMBINATION_REPEAT_REMAINDER);
    }
}

// The length-control mode's link comes first: the level check asks it whether the combination
// is set for manual length control, which combination mode refuses.
bool CCombination::createControlLinks()
{
    return createLengthControlModeControlLink() && checkLevelSettings() && calculateExtents() &&
           createBaselinePositionControlLink() && createElongationControlLinks() &&
           createMirrorControlLinks() && createAccessoryControlLinks() &&
           createRepeatControlLinks() && createBreakAtEndControlLink() &&
           createMaxSpeedControlLink() && createBalanceControlLinks() &&
           createThreadTensionControlLinks() && computeScopes();
}

bool CCombination::removeControlLinks()
{
    bool ok = removeBaselinePositionKeys();
    ok = removeElongationKeys() && ok;
    ok = removeMirrorKeys() && ok;
    ok = removeAccessoryKeys() && ok;
    ok = removeLengthControlModeKeys() && ok;
    ok = removeRepeatKeys() && ok;
    ok = removeBreakAtEndKeys() && ok;
    ok = removeMaxSpeedKeys() && ok;
    ok = removeBalanceKeys() && ok;
    ok = removeThreadTensionKeys() && ok;
    ok = clearScopeSets() && ok;
    return ok;
}

IOperandPtr CCombination::linkOnOwnProperty(int id)
{
    PARI::CParameterHandle property;
    AElement::getOwnProperty(property, id);
    return property.isNull() ? IOperandPtr() : IOperandPtr(new CControlLink(property));
}

bool CCombination::createBaselinePositionControlLink()
{
    double descender = 0.0;
    for (AElement* pattern : m_children)
    {
        descender = std::max(descender, pattern->getDescender());
    }
    PARI::CParameterHandle baseline(new PARI::CParameter(
        PARI::SEW_BASELINE_POSITION, new PARI::CVariant(static_cast<float>(descender)),
        new PARI::CVariant(0.0F), new PARI::CVariant(10000.0F)));
    IOperandPtr existing;
    getEffectiveStateOutputOperand(existing, PARI::SEW_BASELINE_POSITION);
    if (existing.isNull())
    {
        addStateOutputLink(PARI::SEW_BASELINE_POSITION, IOperandPtr(new CControlLink(baseline)));
    }
    else
    {
        existing->setParameter(baseline);
    }
    return true;
}

bool CCombination::createMirrorControlLinks()
{
    IOperandPtr horizontal = linkOnOwnProperty(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL);
    if (!horizontal.isNull())
    {
        observeLink(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, horizontal);
        addControlLink(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, horizontal);
    }
    for (int id : {PARI::SEW_COMBINATION_MIRROR_VERTICAL, PARI::SEW_COMBINATION_ORIENTATION_ANGLE})
    {
        IOperandPtr link = linkOnOwnProperty(id);
        if (!link.isNull())
        {
            addControlLink(id, link);
        }
    }
    return true;
}

bool CCombination::createAccessoryControlLinks()
{
    for (int id : kAccessoryIds)
    {
        IOperandPtr link = linkOnOwnProperty(id);
        if (!link.isNull())
        {
            addStateOutputLink(id, link);
        }
    }
    return true;
}

bool CCombination::createLengthControlModeControlLink()
{
    IOperandPtr link = linkOnOwnProperty(PARI::SEW_LENGTH_CONTROL_MODE);
    if (!link.isNull())
    {
        addControlLink(PARI::SEW_LENGTH_CONTROL_MODE, link);
    }
    return true;
}

bool CCombination::createRepeatControlLinks()
{
    PARI::CParameterHandle count;
    AElement::getOwnProperty(count, PARI::SEW_COMBINATION_REPEAT_COUNT);
    if (!count.isNull())
    {
        const PARI::CVariant* max = count->getMax();
        const PARI::CVariant* effective = count->getValue(PARI::TEMP, true);
        const PARI::CVariant* initial = count->getValue(PARI::DEFAULT, true);
        const int32_t maximum = max != nullptr ? max->getLong() : 9999;
        IOperandPtr link(new CControlLink(count));
        observeLink(PARI::SEW_COMBINATION_REPEAT_COUNT, link);
        addControlLink(PARI::SEW_COMBINATION_REPEAT_COUNT, link);
        PARI::CParameterHandle remainder(new PARI::CParameter(
            PARI::SEW_COMBINATION_REPEAT_REMAINDER,
            new PARI::CVariant(initial != nullptr ? initial->getLong() : int32_t(0)),
            new PARI::CVariant(int32_t(0)), new PARI::CVariant(maximum)));
        remainder->setTempValue(
            new PARI::CVariant(effective != nullptr ? effective->getLong() : int32_t(0)));
        addStateOutputLink(PARI::SEW_COMBINATION_REPEAT_REMAINDER,
                           IOperandPtr(new CControlLink(remainder)));
        m_lastRepeatCount = PARI::CParameterHandle(PARI::CParameter::clone(count.get()));
    }
    createRepeatCondition();
    m_repeatCondition = m_ownRepeatCondition;
    return true;
}

bool CCombination::createRepeatCondition()
{
    PARI::CParameterHandle count;
    AElement::getOwnProperty(count, PARI::SEW_COMBINATION_REPEAT_COUNT);
    if (count.isNull())
    {
        return true;
    }
    IOperandPtr counter;
    getStateOutputOperand(counter, PARI::SEW_COMBINATION_REPEAT_REMAINDER);
    IOperandPtr start;
    getControlInputOperand(start, PARI::SEW_COMBINATION_REPEAT_COUNT);
    m_ownRepeatCondition = IRepeatConditionPtr(new CRepeatConditionCountedDescending(
        counter, start, "PARI::SEW_COMBINATION_REPEAT_REMAINDER"));
    return true;
}

bool CCombination::removeBaselinePositionKeys()
{
    removeStateOutputLink(PARI::SEW_BASELINE_POSITION);
    return true;
}

bool CCombination::removeMirrorKeys()
{
    removeControlInputLink(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL);
    removeControlInputLink(PARI::SEW_COMBINATION_MIRROR_VERTICAL);
    removeControlInputLink(PARI::SEW_COMBINATION_ORIENTATION_ANGLE);
    return true;
}

bool CCombination::removeAccessoryKeys()
{
    for (int id : kAccessoryIds)
    {
        removeStateOutputLink(id);
    }
    return true;
}

bool CCombination::removeLengthControlModeKeys()
{
    removeControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE);
    return true;
}

bool CCombination::removeRepeatKeys()
{
    removeControlInputLink(PARI::SEW_COMBINATION_REPEAT_COUNT);
    removeStateOutputLink(PARI::SEW_COMBINATION_REPEAT_REMAINDER);
    m_ownRepeatCondition = IRepeatConditionPtr();
    m_repeatCondition = IRepeatConditionPtr();
    return true;
}

void CCombination::controlLinkChanged(int parameterId)
{
    if (parameterId == PARI::SEW_COMBINATION_REPEAT_COUNT)
    {
        onRepeatCountChanged();
    }
    else if (parameterId == PARI::SEW_COMBINATION_MIRROR_HORIZONTAL)
    {
        invertSegmentOffsetX();
    }
}

void CCombination::onRepeatCountChanged()
{
    IOperandPtr remainderLink;
    AElement::getStateOutputOperand(remainderLink, PARI::SEW_COMBINATION_REPEAT_REMAINDER);
    IOperandPtr countLink;
    AElement::getControlInputOperand(countLink, PARI::SEW_COMBINATION_REPEAT_COUNT);
    if (remainderLink.isNull() || countLink.isNull())
    {
        return;
    }
    int32_t newCount = effectiveLong(countLink);
    int32_t oldCount = newCount;
    if (!m_lastRepeatCount.isNull())
    {
        if (const PARI::CVariant* last = m_lastRepeatCount->getValue(PARI::TEMP, true))
        {
            oldCount = last->getLong();
        }
    }
    int32_t remainder = effectiveLong(remainderLink) + (newCount - oldCount);
    if (remainder < 1)
    {
        remainder = 1;
    }
    else if (remainder >= newCount)
    {
        remainder = newCount;
    }
    if (newCount == 0)
    {
        remainder = 0;
    }
    PARI::CParameterHandle current = remainderLink->getParameter();
    if (!current.isNull())
    {
        PARI::CParameterHandle clone(PARI::CParameter::clone(current.get()));
        clone->setTempValue(new PARI::CVariant(remainder));
        if (m_owner != nullptr)
        {
            m_owner->changeStateOutputValue(PARI::CParameterPtr(clone.get()), true, true, -1, -1,
                                            -1);
            m_owner->stateOutputChanged(clone->getId());
        }
    }
    PARI::CParameterHandle count = countLink->getParameter();
    if (!count.isNull())
    {
        m_lastRepeatCount = PARI::CParameterHandle(PARI::CParameter::clone(count.get()));
    }
}

} // namespace USP
