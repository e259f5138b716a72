#include "ui_utilities/UICUtil/CUIActionAlterParameter.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EVariantType.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/UICIParamRules.h"

namespace UICUtil
{

bool CUIActionAlterParameter::createThings()
{
    m_active = false;
    addRef();
    return true;
}

void CUIActionAlterParameter::initialize(UICI::CUIConfirmationPtr)
{
    m_active = true;
}

void CUIActionAlterParameter::deInitialize(UICI::CUIConfirmationPtr)
{
    m_active = false;
}

void CUIActionAlterParameter::terminate()
{
    release();
}

PARI::CParameterPtr CUIActionAlterParameter::makeParameter(int id, float value)
{
    PARI::CVariant* variant = nullptr;
    switch (PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id)))
    {
    case PARI::VT_BOOL:
        variant = new PARI::CVariant(value > 0.0f);
        break;
    case PARI::VT_LONG:
        variant = new PARI::CVariant(UICI::ParamRules::truncate(value));
        break;
    case PARI::VT_FLOAT:
        variant = new PARI::CVariant(value);
        break;
    default:
        TCSI_FAIL("a parameter action on a key that is neither bool, long nor float");
        return {};
    }
    return PARI::CParameterPtr(new PARI::CParameter(id, variant));
}

} // namespace UICUtil
