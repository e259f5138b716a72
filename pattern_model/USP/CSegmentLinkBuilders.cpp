// The building steps that give a segment, when its control links are made, its default
// properties, the control inputs and state outputs of its counters, geometry and LMS length,
// and the scaler and translator operands through which the processor scales, mirrors and moves
// its stitches. Used like the whole tree, by one thread at a time.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CConditionalOperation.h"
#include "pattern_model/USP/CConstantOperation.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CLinkingOperation.h"
#include "pattern_model/USP/CProductOperation.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/USP/IErrorHandler.h"

#include <string>

namespace USP
{

namespace segment_builders
{

// Wraps a segment's own properties and newly made parameters in control links, registers them by
// id as inputs or state outputs, and then builds operand trees over them. The scaler and
// translator steps look state outputs up again by id and store their trees in m_scalerX, m_scalerY
// and m_translatorX. Defaults therefore have to be in place before the geometry state outputs are
// made, and those outputs before the scalers and the translator. An X reference, a dynamic feed
// range and combination mode decide which geometry entries a segment gets.
constexpr int kWarningDefaultAdded = 2;

// A new parameter of the key's own type with value and limits.
PARI::CParameterHandle newParameter(int id, double value, double min, double max)
{
    // The id is narrowed to 16 bits for the table lookup. The one type found serves value, minimum
    // and maximum, so the three variants agree.
    const int type = PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id));
    return PARI::CParameterHandle(
        new PARI::CParameter(id, new PARI::CVariant(static_cast<float>(value), type),
                             new PARI::CVariant(static_cast<float>(min), type),
                             new PARI::CVariant(static_cast<float>(max), type)));
}

IOperandPtr linkOn(const PARI::CParameterHandle& parameter)
{
    return new CControlLink(parameter);
}

// -1 while the flag is set, else 1, times the factor before.
IOperandPtr flagFactor(const IOperandPtr& flag, const IOperandPtr& previous)
{
    // Factors nest, so each set flag flips the sign once: two set flags over a scale of 0.5 give
    // -1 * -1 * 0.5 = 0.5.
    return new CProductOperation(new CConditionalOperation(new CLinkingOperation(flag),
                                                           new CConstantOperation(-1.0),
                                                           new CConstantOperation(1.0)),
                                 previous);
}

} // namespace segment_builders

using namespace segment_builders;

PARI::CParameterHandle CSegment::ownParameter(int id)
{
    // Starts as a null handle; callers take null to mean that the segment has no property of its
    // own with this id.
    PARI::CParameterHandle own;
    getOwnProperty(own, id);
    return own;
}

void CSegment::observeEffective(int id)
{
    IOperandPtr found;
    // The effective lookup also serves SEW_LENGTH_CONTROL_MODE, for which these steps add no link
    // of their own.
    getEffectiveControlInputOperand(found, id);
    observeLink(id, found);
}

void CSegment::addMissingDefaultProperties()
{
    if (isCombinationMode())
    {
        return;
    }
    const auto addDefault = [this](int id, double value, double min, double max) {
        // A value the segment already has is kept as it is, and no warning is raised for it.
        if (!ownParameter(id).isNull())
        {
            return;
        }
        setProperty(newParameter(id, value, min, max));
        std::string path;
        getElementPath(path);
        getErrorHandler().warning(kWarningDefaultAdded, id, path.c_str());
    };
    // The geometry steps below repeat this test, so default properties, control inputs and state
    // outputs in X are made or left out together.
    if (!hasReferenceX())
    {
        addDefault(PARI::SEW_SEGMENT_OFFSET_X, 0.0, -1.0, 1.0);
        addDefault(PARI::SEW_SEGMENT_SCALE_X, 1.0, 0.0, 100.0);
    }
    // With a dynamic feed range createGeometryStateOutputs publishes no Y scale either;
    // createReverseScalerYOperand covers a missing one with a constant 1.0.
    if (!hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE))
    {
        addDefault(PARI::SEW_SEGMENT_SCALE_Y, 1.0, 0.0, 100.0);
    }
}

void CSegment::createCounterControlInputs()
{
    // The stitch counter wins when both amounts are present. createCounterStateOutputs tests in
    // the same order, so the target amount and the running value belong to the same counter.
    if (const PARI::CParameterHandle stitches = ownParameter(PARI::SEW_STITCH_COUNTER_AMOUNT);
        !stitches.isNull())
    {
        addControlLink(PARI::SEW_STITCH_COUNTER_AMOUNT, linkOn(stitches));
        observeEffective(PARI::SEW_LENGTH_CONTROL_MODE);
    }
    else if (const PARI::CParameterHandle mm = ownParameter(PARI::SEW_MM_COUNTER_AMOUNT);
             !mm.isNull())
    {
        addControlLink(PARI::SEW_MM_COUNTER_AMOUNT, linkOn(mm));
        observeEffective(PARI::SEW_LENGTH_CONTROL_MODE);
        // Only the mm counter depends on length, so this observation has no counterpart in the
        // stitch branch.
        observeEffective(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
    }
}

void CSegment::createCounterStateOutputs()
{
    if (!ownParameter(PARI::SEW_STITCH_COUNTER_AMOUNT).isNull())
    {
        // The running count gets a parameter of its own, starting at 0, so counting does not
        // overwrite the target amount.
        addStateOutputLink(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP,
                           linkOn(newParameter(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP, 0, 0, 9999)));
    }
    else if (!ownParameter(PARI::SEW_MM_COUNTER_AMOUNT).isNull())
    {
        // These limits let the running length go below zero, which the stitch count's range of 0
        // to 9999 does not.
        addStateOutputLink(
            PARI::SEW_MM_COUNTER_AMOUNT_TEMP,
            linkOn(newParameter(PARI::SEW_MM_COUNTER_AMOUNT_TEMP, 0.0, -10000.0, 10000.0)));
        observeEffective(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
    }
}

void CSegment::createGeometryControlInputs()
{
    // Added before the combination-mode test, because this input is made in that mode too while
    // the offset and scale inputs are not.
    addControlLink(
        PARI::SEW_SEGMENT_ACCUMULATED_LENGTH,
        linkOn(newParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, 0.0, -10000.0, 10000.0)));
    if (isCombinationMode())
    {
        return;
    }
    IOperandPtr input;
    if (!hasReferenceX())
    {
        addControlLink(PARI::SEW_OFFSET_X,
                       linkOn(newParameter(PARI::SEW_OFFSET_X, 0.0, -1.0, 1.0)));
        // The link just added is fetched back by id, so the operand observed is the one the
        // segment has registered.
        getControlInputOperand(input, PARI::SEW_OFFSET_X);
        observeLink(PARI::SEW_OFFSET_X, input);
        addControlLink(PARI::SEW_SCALE_X, linkOn(newParameter(PARI::SEW_SCALE_X, 1.0, 0.0, 1.0)));
        getControlInputOperand(input, PARI::SEW_SCALE_X);
        observeLink(PARI::SEW_SCALE_X, input);
    }
    if (hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE))
    {
        // Value, minimum and maximum are all 0.5, so the limits leave no room for another value.
        // This input is not observed, unlike the one in the other branch.
        addControlLink(PARI::SEW_SCALE_Y, linkOn(newParameter(PARI::SEW_SCALE_Y, 0.5, 0.5, 0.5)));
    }
    else
    {
        addControlLink(PARI::SEW_SCALE_Y, linkOn(newParameter(PARI::SEW_SCALE_Y, 1.0, 0.0, 1.0)));
        getControlInputOperand(input, PARI::SEW_SCALE_Y);
        observeLink(PARI::SEW_SCALE_Y, input);
    }
}

void CSegment::createGeometryStateOutputs()
{
    if (isCombinationMode())
    {
        return;
    }
    if (!hasReferenceX())
    {
        const PARI::CParameterHandle offset = ownParameter(PARI::SEW_SEGMENT_OFFSET_X);
        if (!offset.isNull())
        {
            addStateOutputLink(PARI::SEW_SEGMENT_OFFSET_X, linkOn(offset));
        }
        const PARI::CParameterHandle scale = ownParameter(PARI::SEW_SEGMENT_SCALE_X);
        if (!scale.isNull())
        {
            // The output works on a clone, so a value written to it does not alter the segment's
            // own scale property. The X offset and the Y scale are linked on the property's handle
            // instead.
            addStateOutputLink(
                PARI::SEW_SEGMENT_SCALE_X,
                linkOn(PARI::CParameterHandle(PARI::CParameter::clone(scale.get()))));
        }
    }
    if (!hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE))
    {
        const PARI::CParameterHandle scale = ownParameter(PARI::SEW_SEGMENT_SCALE_Y);
        if (!scale.isNull())
        {
            addStateOutputLink(PARI::SEW_SEGMENT_SCALE_Y, linkOn(scale));
        }
    }
    // Restrictions depend on neither the X reference nor the feed range; each is published
    // whenever the segment has it.
    for (int id : {PARI::SEW_SCALE_X_RESTRICTION, PARI::SEW_SCALE_Y_RESTRICTION})
    {
        const PARI::CParameterHandle restriction = ownParameter(id);
        if (!restriction.isNull())
        {
            addStateOutputLink(id, linkOn(restriction));
        }
    }
}

void CSegment::createLmsControlInputs()
{
    IOperandPtr input;
    if (const PARI::CParameterHandle current = ownParameter(PARI::SEW_LMS_CURRENT_LENGTH);
        !current.isNull())
    {
        // A correction is only of use beside a current length, so the two inputs are made
        // together; it starts at 0, meaning no correction.
        addControlLink(PARI::SEW_LMS_CORRECTION,
                       linkOn(newParameter(PARI::SEW_LMS_CORRECTION, 0.0, -1000.0, 1000.0)));
        addControlLink(PARI::SEW_LMS_CURRENT_LENGTH, linkOn(current));
        getControlInputOperand(input, PARI::SEW_LMS_CURRENT_LENGTH);
        observeLink(PARI::SEW_LMS_CURRENT_LENGTH, input);
    }
    if (const PARI::CParameterHandle feed = ownParameter(PARI::SEW_DYNAMIC_FEED_RANGE);
        !feed.isNull())
    {
        addControlLink(PARI::SEW_DYNAMIC_FEED_RANGE, linkOn(feed));
        observeEffective(PARI::SEW_LENGTH_CONTROL_MODE);
    }
}

void CSegment::createLmsLengthStateOutput()
{
    if (ownParameter(PARI::SEW_LMS_CURRENT_LENGTH).isNull())
    {
        return;
    }
    // An own change property decides twice here: whether the cutting space is observed, and
    // whether its value may become the starting length.
    const bool change = !ownParameter(PARI::SEW_SEGMENT_CHANGE).isNull();
    IOperandPtr cutting;
    getEffectiveControlInputOperand(cutting, PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
    if (change)
    {
        observeLink(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, cutting);
    }
    // Later sources override earlier ones: 5.0, then the cutting space, then m_refExtY. A cutting
    // space of 12.0 gives 12.0 without a reference, but has no effect with one, so m_refExtY must
    // be set before this step runs.
    double v = 5.0;
    if (change && !cutting.isNull() && !cutting->getParameter().isNull())
    {
        const PARI::CVariant* held = cutting->getParameter()->getValue(PARI::TEMP, true);
        if (held != nullptr && !held->isEmpty())
        {
            v = held->getFloat();
        }
    }
    if (!m_refExtY.isNull())
    {
        // Cleared first, so a reference that yields no value gives 0.0 and not the 5.0 or cutting
        // space found before.
        v = 0.0;
        m_refExtY->evaluate(&v);
    }
    addStateOutputLink(PARI::SEW_LMS_LENGTH_TEMP,
                       linkOn(newParameter(PARI::SEW_LMS_LENGTH_TEMP, v, -99999.9, 99999.0)));
}

void CSegment::createMirrorScalerXOperand()
{
    IOperandPtr scale;
    getStateOutputOperand(scale, PARI::SEW_SEGMENT_SCALE_X);
    IOperandPtr scaler = new CLinkingOperation(scale);
    IOperandPtr flag;
    getControlInputOperand(flag, PARI::SEW_SEGMENT_MIRROR_HORIZONTAL);
    if (!flag.isNull())
    {
        scaler = flagFactor(flag, scaler);
    }
    // Mirrors cancel in pairs: a scale of 0.8 with the segment and pattern flags set stays 0.8,
    // and with the combination flag as well becomes -0.8.
    for (int id : {PARI::SEW_PATTERN_MIRROR_HORIZONTAL, PARI::SEW_COMBINATION_MIRROR_HORIZONTAL})
    {
        getEffectiveControlInputOperand(flag, id);
        if (!flag.isNull())
        {
            scaler = flagFactor(flag, scaler);
        }
    }
    m_scalerX = scaler;
}

void CSegment::createReverseScalerYOperand()
{
    IOperandPtr scale;
    getStateOutputOperand(scale, PARI::SEW_SEGMENT_SCALE_Y);
    // The constant stands in when no Y scale output exists, so the reversal factors still have
    // something to multiply.
    IOperandPtr scaler = scale.isNull() ? IOperandPtr(new CConstantOperation(1.0))
                                        : IOperandPtr(new CLinkingOperation(scale));
    const std::pair<int, int> reversals[] = {
        {PARI::SEW_TEMPORARY_REVERSE_Y, PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED},
        {PARI::SEW_PERMANENT_REVERSE_Y, PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED}};
    for (const auto& [flagId, forbiddenId] : reversals)
    {
        IOperandPtr flag;
        getEffectiveControlInputOperand(flag, flagId);
        // The not-allowed flag is read once, while the tree is built, so a later change to it
        // shows only after this step runs again. The reverse flag itself becomes part of the tree.
        if (!flag.isNull() && !getStateOutputFlag(forbiddenId))
        {
            scaler = flagFactor(flag, scaler);
        }
    }
    m_scalerY = scaler;
}

void CSegment::createTranslatorXOperand()
{
    IOperandPtr offset;
    getStateOutputOperand(offset, PARI::SEW_SEGMENT_OFFSET_X);
    // No mirror factor is applied here: the mirror flags change the sign of m_scalerX but leave
    // the offset as it is.
    m_translatorX = new CLinkingOperation(offset);
}

} // namespace USP
