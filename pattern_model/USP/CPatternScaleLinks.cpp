// The pattern's scale and offset links: the control inputs through which the machine sets the
// pattern's X and Y scale, its X offset and the change offsets; the state outputs that publish
// the pattern's own values; the scaler and translator operands the processor evaluates while
// it places the stitches; and the copies of the own scale and offset layers into the machine's
// inputs. The change-offset inputs share the pattern's own parameters, so a change through the
// link is a change of the property. Used like the whole tree, by one thread at a time.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CConditionalOperation.h"
#include "pattern_model/USP/CConstantOperation.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CLinkingOperation.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CProductOperation.h"
#include "pattern_model/USP/USPParameterValues.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace USP
{

namespace pattern_scale_links
{

// A new parameter of the key's own type, (DEFAULT, minimum, maximum).
PARI::CParameterHandle newScaleKeyParameter(int id, double value, double min, double max)
{
    const int type = PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id));
    return PARI::CParameterHandle(
        new PARI::CParameter(id, new PARI::CVariant(static_cast<float>(value), type),
                             new PARI::CVariant(static_cast<float>(min), type),
                             new PARI::CVariant(static_cast<float>(max), type)));
}

// The previous factor, times -1 while the flag link is above 0.
IOperandPtr negatedWhile(const IOperandPtr& flag, const IOperandPtr& previous)
{
    return new CProductOperation(previous, new CConditionalOperation(new CLinkingOperation(flag),
                                                                     new CConstantOperation(-1.0),
                                                                     new CConstantOperation(1.0)));
}

// Each layer the source has, divided by the divisor, into the target as a float; layers the
// source lacks stay as they are in the target.
void copyScaleLayers(const PARI::CParameter& source, PARI::CParameter& target, double divisor,
                     const int (&layers)[3])
{
    for (int layer : layers)
    {
        if (!source.isLayerSet(layer))
        {
            continue;
        }
        const PARI::CVariant* value = source.getValue(layer, false);
        if (value == nullptr || value->isEmpty())
        {
            continue;
        }
        auto* copied =
            new PARI::CVariant(static_cast<float>(value->getDouble() / divisor), target.getType());
        switch (layer)
        {
        case PARI::TEMP:
            target.setTempValue(copied);
            break;
        case PARI::USER:
            target.setUserValue(copied);
            break;
        default:
            target.setDefaultValue(copied);
            break;
        }
    }
}

constexpr int kLayersTopDown[3] = {PARI::TEMP, PARI::USER, PARI::DEFAULT};
constexpr int kLayersBottomUp[3] = {PARI::DEFAULT, PARI::USER, PARI::TEMP};

} // namespace pattern_scale_links

using namespace pattern_scale_links;

void CPattern::createScaleControlLinks()
{
    const bool combinationMode = isCombinationMode();
    if (hasReferenceX() || combinationMode)
    {
        addControlLink(PARI::SEW_SCALE_X,
                       new CControlLink(newScaleKeyParameter(PARI::SEW_SCALE_X, 1.0, 0.1, 1.0)));
    }
    if (!combinationMode)
    {
        return;
    }
    addControlLink(PARI::SEW_SCALE_Y,
                   new CControlLink(newScaleKeyParameter(PARI::SEW_SCALE_Y, 1.0, 0.0, 1.0)));
    addControlLink(PARI::SEW_OFFSET_X,
                   new CControlLink(newScaleKeyParameter(PARI::SEW_OFFSET_X, 0.0, -1.0, 1.0)));
    for (int id : {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X,
                   PARI::SEW_CHANGE_PATTERN_OFFSET_Y, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y})
    {
        PARI::CParameterHandle own;
        getOwnProperty(own, id);
        if (own.isNull())
        {
            // Not kept as a property: the input alone carries the machine's value.
            own = PARI::CParameterHandle(new PARI::CParameter(
                id, new PARI::CVariant(int32_t(0)), new PARI::CVariant(int32_t(-1000000)),
                new PARI::CVariant(int32_t(1000000))));
        }
        addControlLink(id, new CControlLink(own));
    }
}

void CPattern::createScaleStateOutputs()
{
    const bool combinationMode = isCombinationMode();
    const auto outputOnOwn = [this](int id) {
        PARI::CParameterHandle own;
        getOwnProperty(own, id);
        addStateOutputLink(id, new CControlLink(own));
    };
    if (hasReferenceX() || combinationMode)
    {
        outputOnOwn(PARI::SEW_PATTERN_SCALE_X);
    }
    if (!combinationMode)
    {
        return;
    }
    outputOnOwn(PARI::SEW_PATTERN_SCALE_Y);
    outputOnOwn(PARI::SEW_PATTERN_OFFSET_X);
    for (int id : {PARI::SEW_SCALE_X_RESTRICTION, PARI::SEW_SCALE_Y_RESTRICTION})
    {
        if (hasProperty(id))
        {
            outputOnOwn(id);
        }
    }
}

void CPattern::createScalerXOperand()
{
    IOperandPtr scale;
    getStateOutputOperand(scale, PARI::SEW_PATTERN_SCALE_X);
    m_scalerX = new CLinkingOperation(scale);
    IOperandPtr mirror;
    getControlInputOperand(mirror, PARI::SEW_PATTERN_MIRROR_HORIZONTAL);
    if (!mirror.isNull())
    {
        m_scalerX = negatedWhile(mirror, m_scalerX);
    }
    IOperandPtr combinationMirror;
    getEffectiveControlInputOperand(combinationMirror, PARI::SEW_COMBINATION_MIRROR_HORIZONTAL);
    if (!combinationMirror.isNull())
    {
        m_scalerX = negatedWhile(combinationMirror, m_scalerX);
    }
}

void CPattern::createScalerYOperand()
{
    IOperandPtr scale;
    getStateOutputOperand(scale, PARI::SEW_PATTERN_SCALE_Y);
    m_scalerY = scale.isNull() ? IOperandPtr(new CConstantOperation(1.0))
                               : IOperandPtr(new CLinkingOperation(scale));
    const struct
    {
        int reverseId;
        int notAllowedId;
    } reverses[] = {
        {PARI::SEW_TEMPORARY_REVERSE_Y, PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED},
        {PARI::SEW_PERMANENT_REVERSE_Y, PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED},
    };
    for (const auto& reverse : reverses)
    {
        IOperandPtr flag;
        getEffectiveControlInputOperand(flag, reverse.reverseId);
        if (!flag.isNull() && getStateOutputFlag(reverse.notAllowedId))
        {
            m_scalerY = negatedWhile(flag, m_scalerY);
        }
    }
}

void CPattern::createTranslatorXOperand()
{
    IOperandPtr offset;
    getStateOutputOperand(offset, PARI::SEW_PATTERN_OFFSET_X);
    if (!offset.isNull())
    {
        m_translatorX = new CLinkingOperation(offset);
    }
}

void CPattern::copyOffsetToControlLink()
{
    PARI::CParameterHandle own;
    getOwnProperty(own, PARI::SEW_PATTERN_OFFSET_X);
    IOperandPtr input;
    getControlInputOperand(input, PARI::SEW_OFFSET_X);
    const PARI::CParameterHandle target = values::linkParameter(input);
    if (own.isNull() || target.isNull())
    {
        return;
    }
    copyScaleLayers(*own, *target, 1.0, kLayersTopDown);
}

void CPattern::copyScalesToControlLinks()
{
    const bool referenceX = hasReferenceX();
    if (!isCombinationMode() && !referenceX)
    {
        return;
    }
    const auto copyScale = [this](int inputId, int ownId, double factor, const int(&order)[3]) {
        IOperandPtr input;
        getControlInputOperand(input, inputId);
        const PARI::CParameterHandle target = values::linkParameter(input);
        PARI::CParameterHandle own;
        getOwnProperty(own, ownId);
        if (own.isNull())
        {
            TCSI_FAIL("pattern without its own scale property");
        }
        if (!target.isNull() && factor != 0.0)
        {
            copyScaleLayers(*own, *target, factor, order);
        }
    };
    copyScale(PARI::SEW_SCALE_X, PARI::SEW_PATTERN_SCALE_X, m_designScaleFactorX, kLayersTopDown);
    if (!referenceX)
    {
        copyScale(PARI::SEW_SCALE_Y, PARI::SEW_PATTERN_SCALE_Y, m_designScaleFactorY,
                  kLayersBottomUp);
    }
}

} // namespace USP
