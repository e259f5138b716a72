/*
 * A clone is a new link built on this link's own parameter; the parameter is not cloned here.
 */
#include "pattern_model/USP/CMachineControlLink.h"

namespace USP
{

const std::string& CMachineControlLink::getDescription()
{
    m_description = "returns the current value of a machine default parameter";
    return m_description;
}

IOperandPtr CMachineControlLink::clone() const
{
    return new CMachineControlLink(getParameter());
}

} // namespace USP
