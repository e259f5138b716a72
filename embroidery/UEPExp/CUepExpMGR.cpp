#include "embroidery/UEPExp/CUepExpMGR.h"

#include "embroidery/UEPExp/CCombinedDesign.h"

#include <new>

namespace UEPExp
{

CUepExpMGR::~CUepExpMGR()
{
    delete m_sharedDesign;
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
    if (getCombinedDesign() != nullptr)
        m_sharedDesign->setWorkerThread(thread);
}

} // namespace UEPExp
