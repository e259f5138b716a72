// The base of every edit command: a name, a map of named arguments (the declared ones, the
// context "Combination" and "Selection", and what apply keeps for undo) and the collaborators
// the editor hands in. Commands are shared through AEditCommandPtr and used on the editor's
// thread only.
#pragma once

#include "pattern_model/USP/TIntrusivePtr.h"
#include "pattern_model/USP/USPHandles.h"
#include "pattern_processor/USP/CArgument.h"

#include <cstdint>
#include <string>

namespace USP
{

class AEditCommand;
class CElementVector;
class IElementFactory;
class IErrorManager;
class IOperandFactory;

using AEditCommandPtr = TIntrusivePtr<AEditCommand>;

class AEditCommand
{
public:
    // Error ids of the pattern model's error table that edit commands report.
    static constexpr int ERROR_INVALID_EDIT_STATE = 4;
    static constexpr int ERROR_INVALID_ARGUMENTS = 5;

    explicit AEditCommand(const char* name);
    AEditCommand(const AEditCommand&) = delete;
    AEditCommand& operator=(const AEditCommand&) = delete;
    virtual ~AEditCommand() = default;

    const std::string& getName() const { return m_name; }

    void addRef() { ++m_refCount; }
    void release();
    uint16_t getRefCount() const { return m_refCount; }

    void getArgument(CArgumentPtr& out, const char* name) const;
    bool hasArgument(const char* name) const;
    void addArgument(const CArgumentPtr& argument) { m_arguments.add(argument); }
    // Takes the caller's arguments for the names this command holds; other names are ignored.
    void setArguments(const CArgumentMap& arguments) { m_arguments.updateFrom(arguments); }
    const CArgumentMap& getArguments() const { return m_arguments; }

    void setContext(AElementPtr combination, const CElementVector& selection);
    void getCombination(AElementPtr& out) const;
    // The "Selection" argument's vector, or the shared empty selection.
    const CElementVector& getSelection() const;
    static const CElementVector& getEmptySelection();

    void setElementFactory(IElementFactory* factory) { m_elementFactory = factory; }
    void setErrorManager(IErrorManager* manager) { m_errorManager = manager; }
    void setOperandFactory(IOperandFactory* factory) { m_operandFactory = factory; }
    IElementFactory* getElementFactory() const { return m_elementFactory; }
    IErrorManager* getErrorManager() const { return m_errorManager; }
    IOperandFactory* getOperandFactory() const { return m_operandFactory; }

    virtual bool apply() = 0;
    virtual bool canApply() = 0;
    virtual bool canUndo() = 0;
    virtual void clone(AEditCommandPtr& out) = 0;
    virtual bool undo() = 0;

protected:
    // Reports through the error manager; the editor sets it before any apply or undo.
    void reportError(int id, const char* info) const;
    // The argument of that name when it has that type; null when missing or of another type
    // (the map keeps it alive while nobody replaces it).
    const CArgument* typedArgument(const char* name, EArgumentType type) const;
    // Element 0 of the selection, or null.
    AElement* getSelected() const { return getSelection().at(0); }
    bool hasCombination() const;
    // A selection that is not empty and whose elements are all of one type.
    bool hasUniformSelection() const;
    // Builds a fresh command of the same class and gives it this command's context.
    template <class TCommand> void cloneInto(AEditCommandPtr& out) const
    {
        auto* made = new TCommand();
        AElementPtr combination;
        getCombination(combination);
        made->setContext(combination, getSelection());
        out = made;
    }

private:
    CArgumentMap m_arguments;
    std::string m_name;
    uint16_t m_refCount = 0;
    IElementFactory* m_elementFactory = nullptr;
    IErrorManager* m_errorManager = nullptr;
    IOperandFactory* m_operandFactory = nullptr;
};

} // namespace USP
