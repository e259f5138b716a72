/*
 * Looks up the referenced element at each evaluation and asks it for its width, provided it is a
 * segment.
 */
#include "pattern_model/USP/CWidthOfOperation.h"

#include "pattern_model/USP/AElement.h"

namespace USP
{

const std::string& CWidthOfOperation::getDescription()
{
    m_description =
        "returns the width of the referenced element, i.e. the x-range. this is always positive!";
    return m_description;
}

bool CWidthOfOperation::evaluate(double* value)
{
    AElement* target = m_elementPointer.getTarget();
    if (value == nullptr || target == nullptr || target->getType() != AElement::TYPE_SEGMENT)
    {
        return false;
    }
    // A segment that cannot give its width makes the evaluation fail too.
    return target->getWidth(*value);
}

} // namespace USP
