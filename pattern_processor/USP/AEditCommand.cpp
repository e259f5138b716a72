#include "pattern_processor/USP/AEditCommand.h"

#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementVector.h"
#include "pattern_model/USP/IErrorManager.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace USP
{

AEditCommand::AEditCommand(const char* name) : m_name(name != nullptr ? name : "") {}

void AEditCommand::release()
{
    TCSI_ASSERT(m_refCount > 0);
    if (--m_refCount == 0)
    {
        delete this;
    }
}

void AEditCommand::getArgument(CArgumentPtr& out, const char* name) const
{
    out = m_arguments.find(name != nullptr ? name : "");
}

bool AEditCommand::hasArgument(const char* name) const
{
    return m_arguments.contains(name != nullptr ? name : "");
}

void AEditCommand::setContext(AElementPtr combination, const CElementVector& selection)
{
    m_arguments.add(CArgumentPtr(new CArgument("Combination", std::move(combination))));
    m_arguments.add(CArgumentPtr(new CArgument("Selection", selection)));
}

void AEditCommand::getCombination(AElementPtr& out) const
{
    CArgumentPtr argument = m_arguments.find("Combination");
    out = (argument.isNull() || argument->getType() != eElement) ? nullptr : argument->getElement();
}

const CElementVector& AEditCommand::getSelection() const
{
    CArgumentPtr argument = m_arguments.find("Selection");
    if (argument.isNull() || argument->getType() != eElementVector)
    {
        return getEmptySelection();
    }
    // The map keeps the argument alive as long as nobody replaces it.
    return argument->getElementVector();
}

const CElementVector& AEditCommand::getEmptySelection()
{
    static const CElementVector empty;
    return empty;
}

const CArgument* AEditCommand::typedArgument(const char* name, EArgumentType type) const
{
    CArgumentPtr argument = m_arguments.find(name);
    return (!argument.isNull() && argument->getType() == type) ? argument.get() : nullptr;
}

bool AEditCommand::hasCombination() const
{
    AElementPtr combination;
    getCombination(combination);
    return !combination.isNull();
}

bool AEditCommand::hasUniformSelection() const
{
    const CElementVector& selection = getSelection();
    if (selection.size() == 0)
    {
        return false;
    }
    const int type = selection.at(0)->getType();
    for (unsigned index = 1; index < selection.size(); ++index)
    {
        if (selection.at(index)->getType() != type)
        {
            return false;
        }
    }
    return true;
}

void AEditCommand::reportError(int id, const char* info) const
{
    TCSI_ASSERT(m_errorManager != nullptr);
    m_errorManager->error(id, info);
}

} // namespace USP
