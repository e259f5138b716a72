/*
 * Builds, rewires and tears down the singletons of the package behind one instance of its own.
 * Creating the manager leads straight into initialize, which makes the singletons and hands
 * partners to those that need them; destroying it goes through shutdown. Both raise s_busy, and
 * wirePackage returns at once while it is set, so a singleton that asks for wiring in the middle
 * of either does not start a second pass. The getters keep no pointers but ask each class for its
 * current instance.
 */
#include "pattern_model/USP/CUspManager.h"

#include "pattern_model/USP/CDefaultErrorTable.h"
#include "pattern_model/USP/CElementDefaultFactory.h"
#include "pattern_model/USP/CElementFactory.h"
#include "pattern_model/USP/CErrorManager.h"
#include "pattern_model/USP/CMachineDefaultFactory.h"
#include "pattern_model/USP/COperandFactory.h"
#include "pattern_processor/USP/CEditCommandFactory.h"
#include "pattern_processor/USP/CElementTreeEditor.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "pattern_processor/USP/CProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <new>

namespace USP
{

CUspManager* CUspManager::s_instance = nullptr;
bool CUspManager::s_busy = false;

void CUspManager::create()
{
    if (s_instance != nullptr)
    {
        return;
    }
    // The pointer is set before initialize runs, so a nested getInstance during the build finds
    // this instance instead of making another.
    s_instance = new (std::nothrow) CUspManager();
    TCSI_ASSERT(s_instance != nullptr);
    s_instance->initialize();
}

CUspManager* CUspManager::getInstance()
{
    create();
    return s_instance;
}

void CUspManager::destroy()
{
    if (s_instance == nullptr)
    {
        return;
    }
    // The destructor does not take the singletons down, so shutdown has to run before the delete.
    s_instance->shutdown();
    delete s_instance;
    s_instance = nullptr;
}

void CUspManager::wirePackage()
{
    if (s_busy)
    {
        return;
    }
    // create already runs initialize, so the call at the end is only for a manager that exists.
    if (s_instance == nullptr)
    {
        create();
        return;
    }
    // Creation does nothing for the singletons that exist, and the connections are set again,
    // so a singleton made anew is wired like the rest.
    s_instance->initialize();
}

void CUspManager::initialize()
{
    s_busy = true;

    // The error table comes first because the error manager is given it before any other part is
    // built; the manager in turn goes to the processor, element factory, editor and packer.
    CDefaultErrorTable::create();
    CErrorManager::create();
    CErrorManager* errors = CErrorManager::getInstance();
    errors->setErrorTable(CDefaultErrorTable::getInstance());

    CElementDefaultFactory::create();
    CMachineDefaultFactory::create();
    COperandFactory::createInstance();
    CElementFactory::create();
    CEditCommandFactory::createInstance();
    IMachineDefaultFactory* machine = CMachineDefaultFactory::getInstance();
    COperandFactory* operands = COperandFactory::getInstance();
    CElementFactory* elements = CElementFactory::getInstance();

    operands->setMachineDefaultFactory(machine);
    elements->setOperandFactory(operands);

    CProcessor::createInstance();
    CProcessor* processor = CProcessor::getInstance();
    processor->setErrorHandler(errors);
    processor->setMachineDefaultFactory(machine);

    elements->setErrorHandler(errors);

    CElementTreeEditor::createInstance();
    CElementTreeEditor* editor = CElementTreeEditor::getInstance();
    editor->setErrorManager(errors);
    editor->setElementFactory(elements);
    editor->setOperandFactory(operands);
    editor->setEditCommandFactory(CEditCommandFactory::getInstance());

    CElementTreePacker::createInstance();
    CElementTreePacker* packer = CElementTreePacker::getInstance();
    packer->setErrorManager(errors);
    packer->setElementFactory(elements);
    packer->setOperandFactory(operands);

    s_busy = false;
}

void CUspManager::shutdown()
{
    s_busy = true;
    // The users go first: editor, packer and processor were given the error manager and factories,
    // and the error manager was given the table, which therefore goes last.
    CElementTreeEditor::destroyInstance();
    CElementTreePacker::destroyInstance();
    CProcessor::destroyInstance();
    CElementDefaultFactory::destroy();
    CMachineDefaultFactory::destroy();
    COperandFactory::destroyInstance();
    CElementFactory::destroy();
    CEditCommandFactory::destroyInstance();
    CErrorManager::destroy();
    CDefaultErrorTable::destroy();
    s_busy = false;
}

IElementDefaultFactory* CUspManager::getElementDefaultFactory()
{
    return CElementDefaultFactory::getInstance();
}

IElementFactory* CUspManager::getElementFactory()
{
    return CElementFactory::getInstance();
}

IElementTreeEditor* CUspManager::getTreeEditor()
{
    return CElementTreeEditor::getInstance();
}

IElementTreePacker* CUspManager::getPacker()
{
    return CElementTreePacker::getInstance();
}

IErrorManager* CUspManager::getErrorManager()
{
    return CErrorManager::getInstance();
}

IMachineDefaultFactory* CUspManager::getMachineDefaultFactory()
{
    return CMachineDefaultFactory::getInstance();
}

IOperandFactory* CUspManager::getOperandFactory()
{
    return COperandFactory::getInstance();
}

IProcessor* CUspManager::getProcessor()
{
    return CProcessor::getInstance();
}

} // namespace USP
