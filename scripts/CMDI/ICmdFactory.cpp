/*
 * Looks a class name up in a map of creator functions and calls the one found. A null result for
 * an unknown name is traced as an error; one for a spent script budget is left to the load to
 * explain.
 */
#include "scripts/CMDI/ICmdFactory.h"

#include "scripts/CMDI/CMDITraceZone.h"
#include "scripts/CMDI/CScriptBudget.h"

namespace CMDI
{

ICmdFactory* ICmdFactory::getInstance()
{
    static ICmdFactory factory;
    return &factory;
}

void ICmdFactory::registerClassCreator(const std::string& className, Creator creator)
{
    m_creators[className] = creator;
}

SERI::IComplexType* ICmdFactory::create(const std::string& className)
{
    auto it = m_creators.find(className);
    // A null creator counts as unregistered, and neither case takes from the budget.
    if (it != m_creators.end() && it->second != nullptr)
    {
        // A script being read takes every command from its budget; the load tells why not.
        if (!CScriptBudget::takeCommand())
            return nullptr;
        return it->second();
    }
    if (traceZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write("CMDI::ICmdFactory: no class creator registered for class: ")
            .write(className);
    }
    return nullptr;
}

} // namespace CMDI
