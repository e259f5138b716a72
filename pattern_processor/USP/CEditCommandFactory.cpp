#include "pattern_processor/USP/CEditCommandFactory.h"

#include "pattern_model/USP/CUspManager.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <new>

namespace USP
{

CEditCommandFactory* CEditCommandFactory::s_instance = nullptr;

void CEditCommandFactory::createInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = new (std::nothrow) CEditCommandFactory();
        TCSI_ASSERT(s_instance != nullptr);
    }
}

CEditCommandFactory* CEditCommandFactory::getInstance()
{
    if (s_instance == nullptr)
    {
        CUspManager::wirePackage();
    }
    createInstance();
    return s_instance;
}

void CEditCommandFactory::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

} // namespace USP
