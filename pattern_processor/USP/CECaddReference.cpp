#include "pattern_processor/USP/CECaddReference.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementVector.h"
#include "pattern_model/USP/EOperandType.h"
#include "pattern_model/USP/IOperand.h"

#include <string>

namespace USP
{

namespace
{

enum class ESlot
{
    eOffsetX,
    eExtentX,
    eExtentY,
    eProperty
};

ESlot slotOf(const std::string& name)
{
    if (name == "Offset X")
    {
        return ESlot::eOffsetX;
    }
    if (name == "Extent X")
    {
        return ESlot::eExtentX;
    }
    if (name == "Extent Y")
    {
        return ESlot::eExtentY;
    }
    return ESlot::eProperty;
}

IOperandPtr getGeometric(AElement* segment, ESlot slot)
{
    switch (slot)
    {
    case ESlot::eOffsetX:
        return segment->getRefOffX();
    case ESlot::eExtentX:
        return segment->getRefExtX();
    default:
        return segment->getRefExtY();
    }
}

void setGeometric(AElement* segment, ESlot slot, const IOperandPtr& operand)
{
    switch (slot)
    {
    case ESlot::eOffsetX:
        segment->setRefOffX(operand);
        break;
    case ESlot::eExtentX:
        segment->setRefExtX(operand);
        break;
    default:
        segment->setRefExtY(operand);
        break;
    }
}

// The property id an operand of the property type stands for, or -1.
int propertyIdOf(IOperand* operand)
{
    if (operand == nullptr || operand->getOperationType() != OT_PROPERTY)
    {
        return -1;
    }
    PARI::CParameterHandle parameter = operand->getParameter();
    return parameter.isNull() ? -1 : parameter->getId();
}

bool isSelectedSegment(const AEditCommand& command, const CElementVector& selection)
{
    AElementPtr combination;
    command.getCombination(combination);
    return !combination.isNull() && selection.size() == 1 &&
           selection.at(0)->getType() == AElement::TYPE_SEGMENT;
}

std::string withTitlePath(AElement* element, const char* text)
{
    std::string path;
    element->getElementPath(path);
    return path + text;
}

const std::string& referenceName(const AEditCommand& command)
{
    static const std::string invalid = "__invalid__";
    CArgumentPtr name;
    command.getArgument(name, "ReferenceName");
    return (!name.isNull() && name->getType() == eString) ? name->getString() : invalid;
}

} // namespace

CECaddReference::CECaddReference() : AEditCommand(NAME)
{
    addArgument(new CArgument("NewReference", IOperandPtr()));
    addArgument(new CArgument("ReferenceName", "__invalid__"));
}

bool CECaddReference::checkState()
{
    return isSelectedSegment(*this, getSelection());
}

bool CECaddReference::apply()
{
    if (!canApply())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECaddReference::apply()");
        return false;
    }
    AElement* segment = getSelected();
    const CArgument* given = typedArgument("NewReference", eOperand);
    IOperandPtr added(given == nullptr ? nullptr : given->getOperand());
    if (added.isNull())
    {
        reportError(ERROR_INVALID_ARGUMENTS,
                    withTitlePath(segment, "CECaddReference::setReference()   ").c_str());
        return false;
    }
    const ESlot slot = slotOf(referenceName(*this));
    IOperandPtr old;
    if (slot != ESlot::eProperty)
    {
        old = getGeometric(segment, slot);
        setGeometric(segment, slot, added);
    }
    else
    {
        const int id = propertyIdOf(added.get());
        if (id < 0)
        {
            reportError(ERROR_INVALID_ARGUMENTS,
                        "pNewReference->getOperationType() != USP::eProperty");
            return false;
        }
        old = segment->getRefProperty(id);
        if (!segment->setRefProperty(id, added))
        {
            reportError(ERROR_INVALID_ARGUMENTS, "CECaddReference::setReference()");
            return false;
        }
    }
    addArgument(new CArgument("OldReference", old));
    segment->invalidateControlLinks();
    return true;
}

bool CECaddReference::undo()
{
    if (!canUndo())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "! canUndo()");
        return false;
    }
    const CArgument* kept = typedArgument("OldReference", eOperand);
    if (kept == nullptr)
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECaddReference::restoreReference()");
        return false;
    }
    AElement* segment = getSelected();
    const ESlot slot = slotOf(referenceName(*this));
    IOperandPtr old(kept->getOperand());
    if (old.isNull())
    {
        // Nothing was replaced: taking the added reference off restores the segment.
        if (slot != ESlot::eProperty)
        {
            setGeometric(segment, slot, IOperandPtr());
        }
        else
        {
            const CArgument* given = typedArgument("NewReference", eOperand);
            const int id = propertyIdOf(given == nullptr ? nullptr : given->getOperand());
            if (id < 0)
            {
                reportError(ERROR_INVALID_ARGUMENTS, "pOldReference.isNull()");
                return false;
            }
            segment->removeRefProperty(id);
        }
        segment->invalidateControlLinks();
        return true;
    }
    if (slot != ESlot::eProperty)
    {
        setGeometric(segment, slot, old);
    }
    else
    {
        const int id = propertyIdOf(old.get());
        if (id < 0 || !segment->setRefProperty(id, old))
        {
            reportError(
                ERROR_INVALID_ARGUMENTS,
                withTitlePath(segment, "pOldReference->getOperationType() != USP::eProperty   ")
                    .c_str());
            return false;
        }
    }
    segment->invalidateControlLinks();
    return true;
}

CECremoveReference::CECremoveReference() : AEditCommand(NAME)
{
    addArgument(new CArgument("ReferenceName", "__invalid__"));
}

bool CECremoveReference::checkState()
{
    return isSelectedSegment(*this, getSelection());
}

bool CECremoveReference::apply()
{
    if (!canApply())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECremoveReference::apply() --> ! canApply()");
        return false;
    }
    AElement* segment = getSelected();
    const std::string& name = referenceName(*this);
    const ESlot slot = slotOf(name);
    IOperandPtr old;
    if (slot != ESlot::eProperty)
    {
        old = getGeometric(segment, slot);
        setGeometric(segment, slot, IOperandPtr());
    }
    else
    {
        const int id = PARI::CParameterKeyTable::getIdByName(name.c_str());
        if (id >= 0)
        {
            old = segment->getRefProperty(id);
            segment->removeRefProperty(id);
        }
    }
    addArgument(new CArgument("OldReference", old));
    segment->invalidateControlLinks();
    return true;
}

bool CECremoveReference::undo()
{
    if (!canUndo())
    {
        reportError(ERROR_INVALID_EDIT_STATE, "CECremoveReference::undo() --> ! canUndo()");
        return false;
    }
    const CArgument* kept = typedArgument("OldReference", eOperand);
    IOperandPtr old(kept == nullptr ? nullptr : kept->getOperand());
    if (old.isNull())
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECremoveReference::restoreReference()");
        return false;
    }
    AElement* segment = getSelected();
    const ESlot slot = slotOf(referenceName(*this));
    if (slot != ESlot::eProperty)
    {
        setGeometric(segment, slot, old);
    }
    else
    {
        const int id = propertyIdOf(old.get());
        if (id < 0 || !segment->setRefProperty(id, old))
        {
            reportError(ERROR_INVALID_ARGUMENTS,
                        "pOldReference->getOperationType() != USP::eProperty");
            return false;
        }
    }
    segment->invalidateControlLinks();
    return true;
}

} // namespace USP
