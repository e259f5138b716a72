/*
 * Walks a list of owned nodes by index. add fills the list, current looks at the node under the
 * index, and next hands that node out and steps on until the index equals the size, from where
 * both give null.
 */
#include "embroidery/UEPI/CSimpleStitchIterator.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace UEPI
{

void CSimpleStitchIterator::add(float x, float y, int function)
{
    // Each node is a heap object of its own, so pointers already handed out stay valid when the
    // vector grows.
    m_elements.push_back(std::make_unique<CStitchCoord>(function, x, y));
    m_position = 0;
}

IStitchCoord* CSimpleStitchIterator::current()
{
    return m_position < m_elements.size() ? m_elements[m_position].get() : nullptr;
}

IStitchCoord* CSimpleStitchIterator::next()
{
    if (m_position >= m_elements.size())
        return nullptr;
    return m_elements[m_position++].get();
}

bool CSimpleStitchIterator::nextWithInfo(char& dx, char& dy, int& function)
{
    (void)dx;
    (void)dy;
    (void)function;
    TCSI_FAIL("a simple stitch iterator gives no byte displacements");
    return false;
}

} // namespace UEPI
