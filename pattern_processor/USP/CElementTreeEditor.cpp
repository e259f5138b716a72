#include "pattern_processor/USP/CElementTreeEditor.h"

#include "pattern_model/USP/CUspManager.h"
#include "serialisation/TCSI/assertionFailed.h"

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

} // namespace USP
