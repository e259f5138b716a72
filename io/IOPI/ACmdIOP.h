// The common part of the I/O script commands: points looked up by their registry names and
// converted to the wanted interface, the failure texts traced at their levels, and the session
// variables written. Script data never raises an exception or an assertion here: a missing
// point, a point of another kind or a missing variable fails the command with its text. Runs
// on the session's thread.
#pragma once

#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/INumericIOPoint.h"
#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <string>
#include <type_traits>

namespace IOPI
{

class ACmdIOP : public CMDI::ICmd
{
protected:
    // The point of the name as I, or null (no registry, no such point, another kind).
    template <class I> static I* lookUp(const std::string& name)
    {
        IIOPointMGR* registry = IIOPointMGR::getInstance();
        if (registry == nullptr || !registry->hasIOPoint(name))
            return nullptr;
        if constexpr (std::is_same_v<I, INumericIOPoint>)
            return dynamic_cast<INumericIOPoint*>(registry->getIOPoint(name));
        else
            return I::castFrom(registry->getIOPoint(name));
    }
    // Opens and activates a point just resolved.
    template <class I> static I* lookUpAndOpen(const std::string& name)
    {
        I* point = lookUp<I>(name);
        if (point != nullptr)
        {
            point->open();
            point->activate();
        }
        return point;
    }

    void fail(const std::string& text, int level)
    {
        trace(text, level);
        notifyFailed();
    }
    // Writes the variable, making the session's variable context when it has none.
    void setVariable(const std::string& name, double value)
    {
        getSession()->getVariableContext(true)->setVariable(name, value);
    }
    // The variable's value truncated toward zero; false when there is no such variable.
    bool getVariableAsLong(const std::string& name, int32_t& value) const
    {
        CMDI::CCmdSession::CVariableContext* context = getSession()->getVariableContext(false);
        return context != nullptr && context->getVariable(name, value);
    }
};

// A number given as decimal text ("%li%n": blanks, a sign and digits; the rest ignored).
bool parseLeadingNumber(const std::string& text, int32_t& value);

} // namespace IOPI
