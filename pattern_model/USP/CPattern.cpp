#include "pattern_model/USP/CPattern.h"

#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CRepeatConditionCountedDescending.h"
#include "pattern_model/USP/IElementFactory.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IInputStreamer.h"

namespace USP
{

CSMALLOBJECTPOOL_DEFINE(CPattern)

CPattern::CPattern(float x, float y) : AAdvancedElement(x, y, "(pattern)") {}

CPattern::~CPattern() = default;

void CPattern::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Title", m_title);
    declareProperty(context);
    m_children.serializeAttributes(context);
}

void CPattern::read(SERI::IInputStreamer& streamer)
{
    SERI::ISerContext& context = streamer.getContext();
    serializeAttributes(context);
    streamer.releaseContext();
    m_children.addReferences();
    // A pattern holds segments only; anything else read in their place is bad data.
    for (AElement* child : m_children)
    {
        if (child->getType() != TYPE_SEGMENT)
        {
            markBadFormat(streamer);
            break;
        }
    }
    applyPatternChanges();
}

void CPattern::applyPatternChanges()
{
    for (int id :
         {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
          PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y})
    {
        PARI::CParameterHandle property;
        getOwnProperty(property, id);
        if (property.isNull())
        {
            setProperty(PARI::CParameterHandle(new PARI::CParameter(
                id, new PARI::CVariant(int32_t(0)), new PARI::CVariant(int32_t(-1000000)),
                new PARI::CVariant(int32_t(1000000)))));
        }
    }
}

int CPattern::getRepeatCount()
{
    int32_t count = 0;
    if (!getOwnLong(PARI::SEW_PATTERN_REPEAT_COUNT, count))
    {
        return 0;
    }
    return count == 0 ? 9999 : count;
}

int CPattern::getRepeatRemainder()
{
    IOperandPtr remainder;
    getStateOutputOperand(remainder, PARI::SEW_PATTERN_REPEAT_REMAINDER);
    if (remainder.isNull())
    {
        return 0;
    }
    PARI::CParameterHandle parameter = remainder->getParameter();
    const PARI::CVariant* value =
        parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
    const int32_t left = value != nullptr ? value->getLong() : 0;
    if (left != 0)
    {
        return left;
    }
    // Without an own count there is nothing to call endless.
    int32_t count = 0;
    return getOwnLong(PARI::SEW_PATTERN_REPEAT_COUNT, count) && count == 0 ? 9999 : 0;
}

int CPattern::getRepeatCountSnapshot()
{
    int snapshot = 1;
    if (!isCombinationMode() && hasProperty(PARI::SEW_PATTERN_REPEAT_COUNT))
    {
        PARI::CParameterHandle count;
        getProperty(count, PARI::SEW_PATTERN_REPEAT_COUNT);
        const PARI::CVariant* value = count.isNull() ? nullptr : count->getValue(PARI::TEMP, true);
        snapshot = value != nullptr ? value->getLong() : 1;
    }
    if (hasLengthControlModeAndInitialWidth())
    {
        snapshot = 1;
    }
    return snapshot;
}

bool CPattern::getVerticalMirror(bool inherit)
{
    const bool own = getOwnFlag(PARI::SEW_PATTERN_MIRROR_VERTICAL);
    if (!inherit)
    {
        return own;
    }
    const bool parent = getParent() != nullptr && getParent()->getVerticalMirror(true);
    return own != parent;
}

bool CPattern::hasReferenceX()
{
    for (AElement* segment : m_children)
    {
        if (segment == nullptr)
        {
            return false;
        }
        if (segment->hasReferenceX())
        {
            return true;
        }
    }
    return false;
}

AElement* CPattern::makeCopy()
{
    auto* copy = static_cast<CPattern*>(getElementFactory()->createPattern());
    copy->m_objectId = m_objectId;
    if (m_propertySet != nullptr)
    {
        copy->copyPropertiesFrom(*m_propertySet);
    }
    copy->m_title = m_title;
    for (AElement* segment : m_children)
    {
        copy->addChild(segment->makeCopy());
    }
    return copy;
}

bool CPattern::checkLevelSettings()
{
    if (m_children.isEmpty())
    {
        getErrorHandler().error(10, m_title.c_str());
    }
    return true;
}

bool CPattern::traceIfInvalid()
{
    if (!m_controlLinksValid)
    {
        getErrorHandler().error(34, "Pattern");
        return false;
    }
    return true;
}

void CPattern::releaseOwn()
{
    IOperandPtr remainder;
    AElement::getStateOutputOperand(remainder, PARI::SEW_PATTERN_REPEAT_REMAINDER);
    if (!remainder.isNull() && m_owner != nullptr)
    {
        m_owner->stateOutputChanged(PARI::SEW_PATTERN_REPEAT_REMAINDER);
    }
}

bool CPattern::createControlLinks()
{
    return checkLevelSettings() && computeScopes();
}

bool CPattern::removeControlLinks()
{
    return clearScopeSets();
}

bool CPattern::createRepeatCondition()
{
    PARI::CParameterHandle count;
    getOwnProperty(count, PARI::SEW_PATTERN_REPEAT_COUNT);
    if (count.isNull())
    {
        return true;
    }
    IOperandPtr counter;
    getStateOutputOperand(counter, PARI::SEW_PATTERN_REPEAT_REMAINDER);
    IOperandPtr start;
    getControlInputOperand(start, PARI::SEW_PATTERN_REPEAT_COUNT);
    m_ownRepeatCondition = IRepeatConditionPtr(new CRepeatConditionCountedDescending(
        counter, start, "PARI::SEW_PATTERN_REPEAT_REMAINDER"));
    return true;
}

int CPattern::countUserLengthSegments()
{
    int count = 0;
    for (AElement* segment : m_children)
    {
        if (segment->hasProperty(PARI::SEW_SEGMENT_CHANGE) &&
            (segment->hasProperty(PARI::SEW_STITCH_COUNTER_AMOUNT) ||
             segment->hasProperty(PARI::SEW_MM_COUNTER_AMOUNT)))
        {
            ++count;
        }
    }
    return count;
}

void CPattern::controlLinkChanged(int parameterId)
{
    switch (parameterId)
    {
    case PARI::SEW_PATTERN_REPEAT_COUNT:
        onRepeatCountChanged();
        break;
    case PARI::SEW_PATTERN_MIRROR_HORIZONTAL:
    {
        PARI::CParameterHandle own;
        getOwnProperty(own, PARI::SEW_PATTERN_MIRROR_HORIZONTAL);
        if (!own.isNull() && own->isLayerSet(PARI::TEMP))
        {
            invertSegmentOffsetX();
        }
        break;
    }
    case PARI::SEW_PATTERN_MIRROR_VERTICAL:
        if (getVerticalMirror(true) != m_storedVerticalMirror)
        {
            mirrorVertical(false, false);
        }
        break;
    case PARI::SEW_LENGTH_CONTROL_MODE:
        updateRecordingState();
        break;
    case PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES:
        onCounterSequencesChanged();
        break;
    case PARI::SEW_OFFSET_X:
        onOffsetXChanged();
        break;
    case PARI::SEW_SCALE_X:
        onScaleXChanged();
        break;
    case PARI::SEW_SCALE_Y:
        onScaleYChanged();
        break;
    case PARI::SEW_RANGE_SEWABLE:
        updateScaleRangeX();
        break;
    case PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION:
        onTaperingCenterLineChanged();
        break;
    case PARI::SEW_PATTERN_TAPERING_ANGLE:
        onTaperingAngleChanged();
        break;
    case PARI::SEW_PATTERN_TAPERING_LENGTH:
        updateSegmentLengths();
        break;
    default:
        break;
    }
}

} // namespace USP
