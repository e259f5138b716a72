/*
 * Asks the referenced element for its height at every evaluation and caches nothing; without a
 * result pointer, a target or the segment type it returns false before any measuring.
 */
#include "pattern_model/USP/CHeightOfOperation.h"

#include "pattern_model/USP/AElement.h"

namespace USP
{

const std::string& CHeightOfOperation::getDescription()
{
    m_description = "returns the height of the referenced element, i.e. the y-extent.";
    return m_description;
}

bool CHeightOfOperation::evaluate(double* value)
{
    AElement* target = m_elementPointer.getTarget();
    if (value == nullptr || target == nullptr || target->getType() != AElement::TYPE_SEGMENT)
    {
        return false;
    }
    return target->getHeight(*value);
}

} // namespace USP
