#include "runtime/MSBI/CStitchStepArray.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MSBI
{

CStitchStepArray::CStitchStepArray(int count)
{
    TCSI_ASSERT(count >= 0);
    m_steps.resize(static_cast<std::size_t>(count));
}

void CStitchStepArray::setStep(int index, int8_t dx, int8_t dy, uint8_t function)
{
    TCSI_ASSERT(index >= 0 && index < getCount());
    m_steps[static_cast<std::size_t>(index)] = SStep{dx, dy, function};
}

const CStitchStepArray::SStep& CStitchStepArray::getStep(int index) const
{
    TCSI_ASSERT(index >= 0 && index < getCount());
    return m_steps[static_cast<std::size_t>(index)];
}

void CStitchStepArray::addRef() const
{
    OSSI::interlockedIncrement(m_refCount);
}

void CStitchStepArray::release() const
{
    if (OSSI::interlockedDecrement(m_refCount) == 0)
        delete this;
}

} // namespace MSBI
