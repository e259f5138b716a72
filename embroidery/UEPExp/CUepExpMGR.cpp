#include "embroidery/UEPExp/CUepExpMGR.h"

#include "embroidery/UEPExp/CCombinedDesign.h"
#include "embroidery/UEPExp/CRecalculationService.h"

#include <new>

namespace UEPExp
{

CUepExpMGR::~CUepExpMGR()
{
    delete m_sharedDesign;
    CRecalculationService::shutdown();
}

UEPI::ICombinedDesign* CUepExpMGR::getCombinedDesign()
{
    if (m_sharedDesign == nullptr)
        m_sharedDesign = new (std::nothrow) CCombinedDesign;
    return m_sharedDesign;
}

UEPI::ICombinedDesign* CUepExpMGR::createCombinedDesign()
{
    return new (std::nothrow) CCombinedDesign;
}

void CUepExpMGR::setWorkerThread(OMThread* thread)
{
    // The user interface hands over its thread once the machine runs: the bus exists then.
    if (thread != nullptr)
        CRecalculationService::ensureRunning();
    if (getCombinedDesign() != nullptr)
        m_sharedDesign->setWorkerThread(thread);
}

} // namespace UEPExp
