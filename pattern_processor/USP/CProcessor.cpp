#include "pattern_processor/USP/CProcessor.h"

#include "pattern_model/USP/CUspManager.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <new>

namespace USP
{

CProcessor* CProcessor::s_instance = nullptr;

void CProcessor::createInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = new (std::nothrow) CProcessor();
        TCSI_ASSERT(s_instance != nullptr);
    }
}

CProcessor* CProcessor::getInstance()
{
    if (s_instance == nullptr)
    {
        CUspManager::wirePackage();
    }
    createInstance();
    return s_instance;
}

void CProcessor::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

} // namespace USP
