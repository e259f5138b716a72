/*
 * Runs edit commands by name on one combination and its selection, and tells the registered
 * observers what was applied or undone. A command is fetched from the edit command factory, which
 * must be set first, then given the editor's context and its arguments, and applied. The name
 * decides what happens next: the two selecting commands replace the selection, the reset command
 * replaces the combination and drops the history, and other commands go on the undo list while
 * undo is enabled.
 */
#include "pattern_processor/USP/CElementTreeEditor.h"

#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_processor/USP/CECreset.h"
#include "pattern_processor/USP/CECselectElement.h"
#include "pattern_processor/USP/CECselectIndexedElement.h"
#include "pattern_processor/USP/IEditCommandFactory.h"
#include "pattern_processor/USP/IEditObserver.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace USP
{

CElementTreeEditor* CElementTreeEditor::s_instance = nullptr;

void CElementTreeEditor::createInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = new (std::nothrow) CElementTreeEditor();
        TCSI_ASSERT(s_instance != nullptr);
    }
}

CElementTreeEditor* CElementTreeEditor::getInstance()
{
    if (s_instance == nullptr)
    {
        CUspManager::wirePackage();
    }
    createInstance();
    return s_instance;
}

void CElementTreeEditor::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void CElementTreeEditor::addObserver(IEditObserver* observer)
{
    if (observer != nullptr && !isObserver(observer))
    {
        m_observers.push_back(observer);
    }
}

void CElementTreeEditor::removeObserver(IEditObserver* observer)
{
    // An observer going away must not stay behind as a dangling pointer.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

bool CElementTreeEditor::isObserver(IEditObserver* observer) const
{
    return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

void CElementTreeEditor::notifyApplied(AEditCommandPtr command, bool flag)
{
    for (IEditObserver* observer : m_observers)
    {
        observer->onCommandApplied(command, flag);
    }
}

void CElementTreeEditor::notifyUndone(AEditCommandPtr command, bool flag)
{
    for (IEditObserver* observer : m_observers)
    {
        observer->onCommandUndone(command, flag);
    }
}

void CElementTreeEditor::prepare(AEditCommandPtr& out, const char* name)
{
    TCSI_ASSERT(m_editCommandFactory != nullptr);
    // Clearing out first means that a null name, or a factory that yields nothing, leaves a null
    // command, which the callers take as a failure.
    out.reset();
    if (name == nullptr)
    {
        return;
    }
    m_editCommandFactory->create(out, name);
    if (out.isNull())
    {
        return;
    }
    out->setContext(m_combination, m_selection);
    out->setElementFactory(m_elementFactory);
    out->setErrorManager(m_errorManager);
    out->setOperandFactory(m_operandFactory);
}

bool CElementTreeEditor::applyCommand(const char* name, CArgumentMap& args, bool flag)
{
    AEditCommandPtr command;
    prepare(command, name);
    if (command.isNull())
    {
        return false;
    }
    command->setArguments(args);
    if (!command->apply())
    {
        return false;
    }
    // The name can be read here because a null name yields no command and has already returned.
    // Selecting and reset commands stay out of the undo list even while undo is enabled.
    if (std::strcmp(name, CECselectElement::NAME) == 0 ||
        std::strcmp(name, CECselectIndexedElement::NAME) == 0)
    {
        takeSelection(*command);
    }
    else if (std::strcmp(name, CECreset::NAME) == 0)
    {
        takeCombination(*command);
    }
    else if (m_undoEnabled)
    {
        // Commands undone earlier were made for a tree that this edit has now changed, so they
        // must not be redone after it.
        m_lists.clearRedo();
        m_lists.pushUndo(command);
    }
    notifyApplied(command, flag);
    return true;
}

void CElementTreeEditor::takeSelection(const AEditCommand& command)
{
    CArgumentPtr result;
    command.getArgument(result, "NewSelection");
    TCSI_ASSERT(!result.isNull() && result->getType() == eElementVector);
    // Copy first: the result may share elements with the old selection.
    CElementVector fresh(result->getElementVector());
    m_selection.clear();
    for (std::size_t index = 0; index < fresh.size(); ++index)
    {
        m_selection.add(fresh.at(static_cast<unsigned>(index)));
    }
}

void CElementTreeEditor::takeCombination(const AEditCommand& command)
{
    // The old combination and its history go before the new one is taken, since the listed
    // commands belong to the old tree.
    reset();
    CArgumentPtr result;
    command.getArgument(result, "NewCombination");
    TCSI_ASSERT(!result.isNull());
    TCSI_ASSERT(result->getType() == eElement);
    TCSI_ASSERT(result->getElement() != nullptr);
    m_combination = result->getElement();
    // The command's result and m_combination both hold the element now, hence a count of at least
    // two.
    TCSI_ASSERT(m_combination->getRefCount() >= 2);
}

bool CElementTreeEditor::canApply(const char* name)
{
    AEditCommandPtr command;
    prepare(command, name);
    // The trial command gets the context but no arguments, so the answer can only rest on the
    // combination, the selection and the collaborators. It is dropped afterwards and never enters
    // the history.
    return !command.isNull() && command->canApply();
}

void CElementTreeEditor::enableUndo(bool enable)
{
    // Edits made while undo is off are not recorded, so older entries would no longer fit the tree
    // when it is switched on again.
    if (m_undoEnabled && !enable)
    {
        m_lists.clearUndo();
        m_lists.clearRedo();
    }
    m_undoEnabled = enable;
}

void CElementTreeEditor::getSelection(CElementVector& out)
{
    out.clear();
    for (std::size_t index = 0; index < m_selection.size(); ++index)
    {
        out.add(m_selection.at(static_cast<unsigned>(index)));
    }
}

void CElementTreeEditor::reset()
{
    m_combination.reset();
    m_lists.clearUndo();
    m_lists.clearRedo();
}

void CElementTreeEditor::setCombination(AElementPtr combination)
{
    // Setting the combination already held keeps the undo and redo lists; a different one, or
    // null, clears them.
    if (m_combination.isNull() || combination.get() != m_combination.get())
    {
        reset();
        m_combination = combination;
    }
}

bool CElementTreeEditor::undo(bool flag)
{
    if (!m_undoEnabled)
    {
        return false;
    }
    AEditCommandPtr command;
    m_lists.takeUndo(command);
    if (command.isNull() || !command->undo())
    {
        return false;
    }
    notifyUndone(command, flag);
    return true;
}

bool CElementTreeEditor::redo(bool flag)
{
    if (!m_undoEnabled)
    {
        return false;
    }
    AEditCommandPtr command;
    m_lists.takeRedo(command);
    // Redo applies the stored command with the arguments it got the first time. It bypasses
    // applyCommand, which would clear the redo list.
    if (command.isNull() || !command->apply())
    {
        return false;
    }
    notifyApplied(command, flag);
    return true;
}

} // namespace USP
