/*
 * Steps a cursor along a chain of designs; counting begins at the kept start, so the total is the
 * same however far the cursor has moved.
 */
#include "embroidery/UEPExp/CDesignIterator.h"

#include "embroidery/UEPExp/CDesign.h"

namespace UEPExp
{

int CDesignIterator::getCount()
{
    int count = 0;
    for (CDesign* design = m_start; design != nullptr; design = design->getNext())
        ++count;
    return count;
}

UEPI::IDesign* CDesignIterator::current()
{
    return m_design;
}

UEPI::IDesign* CDesignIterator::next()
{
    CDesign* result = m_design;
    if (m_design != nullptr)
        m_design = m_design->getNext();
    return result;
}

} // namespace UEPExp
