// The element tree editor (a singleton of the pattern package). The package manager creates
// it and hands it, in this order, the package's error manager, element factory, operand
// factory and edit command factory; the editor keeps the references and owns none. Used on the
// thread of the sewing controller that edits the combination; no locks.
#pragma once

#include "pattern_model/USP/CElementVector.h"
#include "pattern_processor/USP/CUndoRedoManager.h"
#include "pattern_processor/USP/IElementTreeEditor.h"

#include <vector>

namespace USP
{

class IEditCommandFactory;
class IEditObserver;
class IElementFactory;
class IErrorManager;
class IOperandFactory;

class CElementTreeEditor : public IElementTreeEditor
{
public:
    // createInstance makes the one editor; getInstance hands out the package's editor, wired
    // (see CUspManager); destroyInstance deletes it.
    static void createInstance();
    static CElementTreeEditor* getInstance();
    static void destroyInstance();
    static bool exists() { return s_instance != nullptr; }

    CElementTreeEditor() = default;
    CElementTreeEditor(const CElementTreeEditor&) = delete;
    CElementTreeEditor& operator=(const CElementTreeEditor&) = delete;

    void addObserver(IEditObserver* observer) override;
    bool applyCommand(const char* name, CArgumentMap& args, bool flag) override;
    bool canApply(const char* name) override;
    bool canRedo() override { return m_undoEnabled && m_lists.canRedo(); }
    bool canUndo() override { return m_undoEnabled && m_lists.canUndo(); }
    void enableUndo(bool enable) override;
    void getCombination(AElementPtr& out) override { out = m_combination; }
    void getSelection(CElementVector& out) override;
    bool redo(bool flag) override;
    void removeObserver(IEditObserver* observer) override;
    void reset() override;
    void setCombination(AElementPtr combination) override;
    bool undo(bool flag) override;

    bool isObserver(IEditObserver* observer) const;
    void notifyApplied(AEditCommandPtr command, bool flag);
    void notifyUndone(AEditCommandPtr command, bool flag);

    void setErrorManager(IErrorManager* manager) { m_errorManager = manager; }
    void setElementFactory(IElementFactory* factory) { m_elementFactory = factory; }
    void setOperandFactory(IOperandFactory* factory) { m_operandFactory = factory; }
    void setEditCommandFactory(IEditCommandFactory* factory) { m_editCommandFactory = factory; }
    IErrorManager* getErrorManager() const { return m_errorManager; }
    IElementFactory* getElementFactory() const { return m_elementFactory; }
    IOperandFactory* getOperandFactory() const { return m_operandFactory; }
    IEditCommandFactory* getEditCommandFactory() const { return m_editCommandFactory; }
    bool isUndoEnabled() const { return m_undoEnabled; }

private:
    // A fresh command of that name with the editor's context and collaborators, or null.
    void prepare(AEditCommandPtr& out, const char* name);
    void takeSelection(const AEditCommand& command);
    void takeCombination(const AEditCommand& command);

    CElementVector m_selection;
    bool m_undoEnabled = false;
    CUndoRedoManager m_lists;
    AElementPtr m_combination;
    IEditCommandFactory* m_editCommandFactory = nullptr;
    std::vector<IEditObserver*> m_observers;
    IElementFactory* m_elementFactory = nullptr;
    IErrorManager* m_errorManager = nullptr;
    IOperandFactory* m_operandFactory = nullptr;

    static CElementTreeEditor* s_instance;
};

} // namespace USP
