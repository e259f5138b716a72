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
    // The service starts now when the bus exists, else with the first request.
    if (thread != nullptr)
        CRecalculationService::want();
    if (getCombinedDesign() != nullptr)
        m_sharedDesign->setWorkerThread(thread);
}

} // namespace UEPExp
