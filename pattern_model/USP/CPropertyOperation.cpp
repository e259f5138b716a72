/*
 * Evaluates a property of another element and keeps two ways to it: an element pointer with a
 * parameter id, and a handle on the parameter itself. Evaluation looks the property up anew
 * through the pointer and the id. Resolving goes from the id to the held handle, and reverse
 * resolving goes from the handle back to the id, so it needs an earlier resolve that found the
 * property. Removing the owner element drops the handle.
 */
#include "pattern_model/USP/CPropertyOperation.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/SERIStreamErrors.h"

#include <cstdint>

namespace USP
{

bool CPropertyOperation::isParameterKey(int64_t id)
{
    // The range is tested before the cast, because a larger id would be cut to 16 bits and could
    // match a key: 65537 would become 1.
    return id > 0 && id <= INT16_MAX &&
           PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id)) !=
               PARI::CParameterKeyTable::UNDEFINED_TYPE;
}

CPropertyOperation::CPropertyOperation(const CElementPointer& pointer, int parameterId)
{
    m_elementPointer.assign(pointer);
    m_parameterId = parameterId;
    resolveReferenceInformation(CElementPointer(), CElementPointer(), false);
}

CPropertyOperation::CPropertyOperation(const CPropertyOperation& other)
    : CPropertyOperation(other.m_elementPointer, other.m_parameterId)
{
}

void CPropertyOperation::read(SERI::IInputStreamer& streamer)
{
    CReferencingOperation::read(streamer);
    // Checked only while the stream is still good, so an earlier error keeps its own state.
    if (streamer.isOk() && !isParameterKey(m_parameterId))
    {
        streamer.setState(SERI::IStreamer::eBadFormat);
        SERI::reportFormatError(streamer.getCurrentPos(), "ParameterId");
    }
}

void CPropertyOperation::serializeAttributes(SERI::ISerContext& context)
{
    CReferencingOperation::serializeAttributes(context);
    SERI::declare(context, "ParameterId", m_parameterId);
}

const std::string& CPropertyOperation::getDescription()
{
    m_description = "returns the value of a property of an element";
    return m_description;
}

PARI::CParameterHandle CPropertyOperation::getParameter() const
{
    PARI::CParameterHandle property;
    if (AElement* target = m_elementPointer.getTarget())
    {
        target->getOwnProperty(property, m_parameterId);
    }
    return property;
}

bool CPropertyOperation::evaluate(double* value)
{
    PARI::CParameterHandle property = getParameter();
    if (value == nullptr || !PARI::CParameter::hasValue(property, PARI::TEMP, true))
    {
        return false;
    }
    *value = property->getValue(PARI::TEMP, true)->getDouble();
    return true;
}

IOperandPtr CPropertyOperation::clone() const
{
    return new CPropertyOperation(*this);
}

bool CPropertyOperation::resolveReferenceInformation(const CElementPointer& from,
                                                     const CElementPointer& to, bool added)
{
    resolve(from, to, added);
    AElement* target = m_elementPointer.getTarget();
    // Without a target the handle held so far stays as it is; only a found target refreshes it.
    if (target == nullptr)
    {
        return false;
    }
    target->getOwnProperty(m_heldParameter, m_parameterId);
    return !m_heldParameter.isNull();
}

bool CPropertyOperation::resolveReverseReferenceInformation()
{
    if (m_heldParameter.isNull())
    {
        // With no held parameter the earlier id is lost, as -1 is no parameter key.
        m_parameterId = -1;
        return false;
    }
    reverseResolve();
    m_parameterId = m_heldParameter->getId();
    return true;
}

void CPropertyOperation::setOwnerElement(AElementPtr owner)
{
    if (owner.isNull())
    {
        m_heldParameter = nullptr;
    }
    CReferencingOperation::setOwnerElement(owner);
}

} // namespace USP
