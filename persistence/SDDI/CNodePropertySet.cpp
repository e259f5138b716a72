#include "persistence/SDDI/CNodePropertySet.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SDDI
{

CNodePropertySet::CNodePropertySet(const CNodePropertySet& other)
    : PARI::CReadParamSet(static_cast<const PARI::IParameterSet&>(other))
{
}

CNodePropertySet::~CNodePropertySet()
{
    clear();
}

void CNodePropertySet::addParameter(const PARI::CParameterPtr& parameter)
{
    TCSI_ASSERT(!parameter.isNull());
    PARI::IParameterSet::addParameter(parameter);
}

void CNodePropertySet::assign(const PARI::IParameterSet& other)
{
    if (&other != this)
        PARI::CReadParamSet::operator=(other);
}

void CNodePropertySet::addRef() const
{
    OSSI::interlockedIncrement(m_refCount);
}

void CNodePropertySet::release() const
{
    if (OSSI::interlockedDecrement(m_refCount) == 0)
        delete this;
}

} // namespace SDDI
