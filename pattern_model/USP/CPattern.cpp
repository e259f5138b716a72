/*
 * Loads, copies and checks a pattern, answers for its repeat count and mirroring, and routes
 * changed control links to their reactions. After a read the children are checked and default
 * offsets added; addMissingProperties later completes the scale properties from which
 * createControlLinks builds its links. The remainder and the repeat condition are looked up among
 * those links, so they need createRepeatControlLinks to have run. Once links are observed,
 * controlLinkChanged is the single entry for changes, and it works on the same properties and
 * segments as the other methods.
 */
#include "pattern_model/USP/CPattern.h"

#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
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
    // Runs after the attributes are declared, because only then does the list hold the children
    // that were read.
    m_children.addReferences();
    // A pattern holds segments only; anything else read in their place is bad data.
    for (AElement* child : m_children)
    {
        // One wrong child is enough to mark the stream, so the loop stops at the first.
        if (child->getType() != TYPE_SEGMENT)
        {
            markBadFormat(streamer);
            break;
        }
    }
    applyPatternChanges();
}

// A property the pattern already owns is left as it is, so a second call adds nothing. The handle
// is declared inside the loop and so starts empty for each id.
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
    // A missing own count gives 0, while a stored 0 means endless and gives 9999; a count of 5
    // gives 5.
    int32_t count = 0;
    if (!getOwnLong(PARI::SEW_PATTERN_REPEAT_COUNT, count))
    {
        return 0;
    }
    return count == 0 ? 9999 : count;
}

int CPattern::getRepeatRemainder()
{
    // The remainder comes from the published state output, not from a property, so it is 0 until
    // the repeat links exist. With an output of 3 the answer is 3; with an output of 0 it is 9999
    // if the own count is 0, otherwise 0.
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
    // The answer is 1 in combination mode, without a count or without a readable value. Unlike
    // getRepeatCount, a count of 0 is passed on as 0 and not turned into 9999.
    int snapshot = 1;
    if (!isCombinationMode() && hasProperty(PARI::SEW_PATTERN_REPEAT_COUNT))
    {
        PARI::CParameterHandle count;
        getProperty(count, PARI::SEW_PATTERN_REPEAT_COUNT);
        const PARI::CVariant* value = count.isNull() ? nullptr : count->getValue(PARI::TEMP, true);
        snapshot = value != nullptr ? value->getLong() : 1;
    }
    // Checked last so that it overrides whatever count was found above.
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
    // The parent is asked with inheritance on, so the answer runs up the whole chain of ancestors.
    // Two mirrors cancel out: own true and parent true give false, own true and no parent gives
    // true.
    const bool parent = getParent() != nullptr && getParent()->getVerticalMirror(true);
    return own != parent;
}

bool CPattern::hasReferenceX()
{
    for (AElement* segment : m_children)
    {
        // The segments are taken in order, so a referenced segment before the empty slot still
        // gives true, one behind it is not seen.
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
    // The cast relies on the factory creating a CPattern. Object id, properties, title and copied
    // segments are taken over here; control links and the repeat condition are not, so the copy
    // needs its own createControlLinks.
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

void CPattern::addMissingProperties()
{
    const bool combinationMode = isCombinationMode();
    if (hasProperty(PARI::SEW_PATTERN_TYPE) && combinationMode)
    {
        PARI::CParameterHandle type;
        getProperty(type, PARI::SEW_PATTERN_TYPE);
        const PARI::CVariant* value = type.isNull() ? nullptr : type->getValue(PARI::TEMP, true);
        const int32_t kind = value != nullptr ? value->getLong() : 0;
        // The mark is only ever set here, never cleared, so it survives a later call outside
        // combination mode.
        m_specialType = m_specialType || kind == 31 || kind == 37;
    }
    // Adds a property only if the pattern itself lacks it; an inherited value does not count,
    // since the links are built from own properties.
    const auto addReal = [this](int id, float value, float min, float max) {
        PARI::CParameterHandle own;
        AElement::getOwnProperty(own, id);
        if (!own.isNull())
        {
            return;
        }
        setProperty(PARI::CParameterHandle(new PARI::CParameter(
            id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max))));
        getErrorHandler().warning(2, id, m_title.c_str());
    };
    // A pattern referenced in X gets no Y scale here, and its default X scale is 5.0. In
    // combination mode without such a reference both scales start at 1.0 and the offset at 0.0.
    if (hasReferenceX())
    {
        addReal(PARI::SEW_PATTERN_SCALE_X, 5.0F, 0.0F, 100.0F);
        if (hasEffectiveProperty(PARI::SEW_LMS_IS_ACTIVE))
        {
            addReal(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 5.0F, -1000.0F, 1000.0F);
        }
    }
    else if (combinationMode)
    {
        addReal(PARI::SEW_PATTERN_SCALE_X, 1.0F, 0.0F, 100.0F);
        addReal(PARI::SEW_PATTERN_SCALE_Y, 1.0F, 0.0F, 100.0F);
        addReal(PARI::SEW_PATTERN_OFFSET_X, 0.0F, -1.0F, 1.0F);
    }
}

bool CPattern::prepareForProcessing()
{
    PARI::CParameterHandle chain(
        new PARI::CParameter(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, new PARI::CVariant(false),
                             new PARI::CVariant(false), new PARI::CVariant(true)));
    // This input is taken down again by removePatternInfoKeys, although the preparation creates
    // it.
    addControlLink(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, IOperandPtr(new CControlLink(chain)));
    // Called directly, as no link change has triggered these reactions yet.
    onTaperingCenterLineChanged();
    onTaperingAngleChanged();
    if (!isCombinationMode() && !hasReferenceX())
    {
        return true;
    }
    IOperandPtr sewable;
    getEffectiveStateOutputOperand(sewable, PARI::SEW_RANGE_SEWABLE);
    if (!sewable.isNull())
    {
        observeLink(PARI::SEW_RANGE_SEWABLE, sewable);
    }
    updateRecordingState();
    return true;
}

void CPattern::processPendingChange()
{
    resetLmsCurrentLength();
    resetCounters();
    IOperandPtr chain;
    AElement::getControlInputOperand(chain, PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
    PARI::CParameterHandle parameter =
        chain.isNull() ? PARI::CParameterHandle() : chain->getParameter();
    // Without a value to switch off or an owner to pass it to, only the two resets above take
    // effect.
    if (parameter.isNull() || parameter->getValue(PARI::TEMP, true) == nullptr ||
        m_owner == nullptr)
    {
        return;
    }
    // The change travels on a clone, so this method leaves the link's own parameter alone and
    // hands the new value to the owner.
    PARI::CParameterHandle clone(PARI::CParameter::clone(parameter.get()));
    clone->setTempValue(new PARI::CVariant(false));
    (void)m_owner->changeControlLinkValue(PARI::CParameterPtr(clone.get()), true, true, -1, -1, -1);
}

bool CPattern::checkLevelSettings()
{
    if (m_children.isEmpty())
    {
        // An empty pattern is reported, but the result stays true, so createControlLinks goes on.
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
    // Special types skip the synchronisation: their scale and offset inputs were created with a
    // range of 0 to 0.
    if (m_specialType)
    {
        return true;
    }
    // The own scales and offset are written back to the machine's inputs here, so this check also
    // changes state.
    return syncScaleControlLinks() && syncOffsetControlLink();
}

void CPattern::releaseOwn()
{
    IOperandPtr remainder;
    AElement::getStateOutputOperand(remainder, PARI::SEW_PATTERN_REPEAT_REMAINDER);
    // Listeners are told only when a remainder output exists and there is an owner to tell.
    if (!remainder.isNull() && m_owner != nullptr)
    {
        m_owner->stateOutputChanged(PARI::SEW_PATTERN_REPEAT_REMAINDER);
    }
}

bool CPattern::createRepeatCondition()
{
    PARI::CParameterHandle count;
    getOwnProperty(count, PARI::SEW_PATTERN_REPEAT_COUNT);
    // Without an own count the pattern has no repeat condition of its own, which is not an error.
    if (count.isNull())
    {
        return true;
    }
    // Both operands must already be registered, so createRepeatControlLinks adds count and
    // remainder before it calls this.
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
        // A segment with both a stitch and an mm amount counts once.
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
        // The offsets are inverted only when the change left a value in the TEMP layer of the
        // pattern's own property.
        if (!own.isNull() && own->isLayerSet(PARI::TEMP))
        {
            invertSegmentOffsetX();
        }
        break;
    }
    case PARI::SEW_PATTERN_MIRROR_VERTICAL:
        // mirrorVertical flips the order with every run, so it may run only when the inherited
        // state differs from the stored one; a repeated notification with the same state must do
        // nothing.
        if (getVerticalMirror(true) != m_storedVerticalMirror)
        {
            mirrorVertical(0.0F, 0.0F);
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
        (void)updateScaleRangeX();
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
