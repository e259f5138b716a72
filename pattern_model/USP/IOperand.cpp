/*
 * Supplies the behaviour operand kinds share: a list of child operands, an intrusive reference
 * count and defaults for what a kind may not support. Resolving references and setting the owner
 * element walk down through the children, so a call on the root reaches the whole expression
 * unless a kind overrides it. Unsupported calls end in a failure, while searches answer that
 * nothing was found. Changing the child list announces through valuesChanged that readings kept
 * elsewhere are stale.
 */
#include "pattern_model/USP/IOperand.h"

#include "parameters/PARI/ValueGeneration.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementPointer.h"

#include <limits>

namespace USP
{

namespace
{

// Being noreturn, it lets functions with a result, such as getElement, end here without a return
// statement.
[[noreturn]] void unsupported()
{
    TCSI_FAIL("operation not supported by this operand");
}

} // namespace

IOperand::~IOperand() = default;

void IOperand::addControlLinkObserver(IControlLinkObserver*)
{
    unsupported();
}

const std::string& IOperand::getDescription()
{
    m_description = DEFAULT_DESCRIPTION;
    return m_description;
}

AElementPtr IOperand::getElement()
{
    unsupported();
}

CElementPointer& IOperand::getElementPointer()
{
    unsupported();
}

PARI::CParameterHandle IOperand::getParameter() const
{
    unsupported();
}

bool IOperand::findElementPointer(const CElementPointer&, const CElementPointer&, CElementPointer&)
{
    return false;
}

AElement* IOperand::getResolvedElement()
{
    return nullptr;
}

void IOperand::notify()
{
    unsupported();
}

void IOperand::removeAllControlLinkObservers()
{
    unsupported();
}

void IOperand::removeControlLinkObserver(IControlLinkObserver*)
{
    unsupported();
}

void IOperand::reset()
{
    unsupported();
}

bool IOperand::resolveReferenceInformation(const CElementPointer& from, const CElementPointer& to,
                                           bool flag)
{
    bool allResolved = true;
    // The loop goes on after a failure, so every operand gets its chance to resolve and the result
    // only tells whether all did.
    for (const IOperandPtr& operand : m_operands)
    {
        if (!operand.isNull() && !operand->resolveReferenceInformation(from, to, flag))
        {
            allResolved = false;
        }
    }
    return allResolved;
}

bool IOperand::resolveReverseReferenceInformation()
{
    bool allResolved = true;
    for (const IOperandPtr& operand : m_operands)
    {
        if (!operand.isNull() && !operand->resolveReverseReferenceInformation())
        {
            allResolved = false;
        }
    }
    return allResolved;
}

void IOperand::setElementPointer(const CElementPointer&)
{
    unsupported();
}

void IOperand::setOwnerElement(AElementPtr element)
{
    for (const IOperandPtr& operand : m_operands)
    {
        if (!operand.isNull())
        {
            operand->setOwnerElement(element);
        }
    }
}

void IOperand::setParameter(const PARI::CParameterHandle&)
{
    unsupported();
}

void IOperand::update()
{
    unsupported();
}

void IOperand::addRef()
{
    // A count that would wrap to 0 would let a later release delete a live operand.
    if (m_refCount == std::numeric_limits<uint16_t>::max())
    {
        unsupported();
    }
    ++m_refCount;
}

void IOperand::release()
{
    // Going below 0 would wrap the unsigned 16-bit count to 65535, and the operand would outlive
    // its last holder.
    if (m_refCount == 0)
    {
        unsupported();
    }
    // The operand may be gone after this, so no member may be touched.
    if (--m_refCount == 0)
    {
        delete this;
    }
}

IOperandPtr IOperand::getOperand(unsigned index) const
{
    return index < m_operands.size() ? m_operands[index] : IOperandPtr();
}

void IOperand::addOperand(const IOperandPtr& operand)
{
    // An empty operand, or one beyond the required count, is dropped without a report.
    if (!operand.isNull() &&
        m_operands.size() < static_cast<std::size_t>(getRequiredOperandCount()))
    {
        m_operands.push_back(operand);
        // What this operand reads has changed: a reading kept of it is stale.
        PARI::valuesChanged();
    }
}

void IOperand::setOperand(unsigned index, const IOperandPtr& operand)
{
    if (operand.isNull())
    {
        return;
    }
    // Index 2 on an empty list makes three slots, with 0 and 1 left empty; the loops over the
    // operands therefore test for empty ones.
    if (m_operands.size() <= index)
    {
        m_operands.resize(index + 1);
    }
    m_operands[index] = operand;
    PARI::valuesChanged();
}

int IOperand::indexOf(const IOperandPtr& operand) const
{
    if (operand.isNull())
    {
        return -1;
    }
    for (std::size_t i = 0; i < m_operands.size(); ++i)
    {
        // Compares identity, not value; an operand held twice gives its first position.
        if (m_operands[i].get() == operand.get())
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool IOperand::evaluateOperand(unsigned index, double& value) const
{
    if (index >= m_operands.size() || m_operands[index].isNull())
    {
        return false;
    }
    m_operands[index]->evaluate(&value);
    return true;
}

} // namespace USP
