// The element tree editor (a singleton of the pattern package). The package manager creates
// it and hands it, in this order, the package's error manager, element factory, operand
// factory and edit command factory; the editor keeps the references and owns none. Used on the
// thread of the sewing controller that edits the combination; no locks.
#pragma once

#include "pattern_processor/USP/IElementTreeEditor.h"

namespace USP
{

class IEditCommandFactory;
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

    void setErrorManager(IErrorManager* manager) { m_errorManager = manager; }
    void setElementFactory(IElementFactory* factory) { m_elementFactory = factory; }
    void setOperandFactory(IOperandFactory* factory) { m_operandFactory = factory; }
    void setEditCommandFactory(IEditCommandFactory* factory) { m_editCommandFactory = factory; }
    IErrorManager* getErrorManager() const { return m_errorManager; }
    IElementFactory* getElementFactory() const { return m_elementFactory; }
    IOperandFactory* getOperandFactory() const { return m_operandFactory; }
    IEditCommandFactory* getEditCommandFactory() const { return m_editCommandFactory; }

private:
    IEditCommandFactory* m_editCommandFactory = nullptr;
    IElementFactory* m_elementFactory = nullptr;
    IErrorManager* m_errorManager = nullptr;
    IOperandFactory* m_operandFactory = nullptr;

    static CElementTreeEditor* s_instance;
};

} // namespace USP
