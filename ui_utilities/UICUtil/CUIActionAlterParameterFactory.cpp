#include "ui_utilities/UICUtil/CUIActionAlterParameterFactory.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EVariantType.h"
#include "ui_utilities/UICI/UICIParamRules.h"

namespace UICUtil
{

void CUIActionAlterParameterFactory::CActionChangeParameter::doExecute(int)
{
    switch (PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(m_id)))
    {
    case PARI::VT_BOOL:
        (void)sendBool(m_id, m_value > 0.0f);
        break;
    case PARI::VT_LONG:
        (void)sendLong(m_id, UICI::ParamRules::truncate(m_value));
        break;
    default:
        (void)sendFloat(m_id, m_value);
        break;
    }
}

void CUIActionAlterParameterFactory::CActionIncrementParameter::doExecute(int)
{
    step(m_firstId, m_firstStep);
    step(m_secondId, m_secondStep);
}

void CUIActionAlterParameterFactory::CActionIncrementParameter::step(int id, float step)
{
    if (id == -1)
        return;
    if (PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id)) == PARI::VT_LONG)
        increment(id, UICI::ParamRules::truncate(step));
    else
        increment(id, step);
}

UICI::IUIAction* CUIActionAlterParameterFactory::createChangeAction(int id, float value)
{
    return new CActionChangeParameter(id, value);
}

UICI::IUIAction* CUIActionAlterParameterFactory::createIncrementAction(int firstId, float firstStep,
                                                                       int secondId,
                                                                       float secondStep)
{
    return new CActionIncrementParameter(firstId, secondId, firstStep, secondStep);
}

void CUIActionAlterParameterFactory::terminate()
{
    UICI::IUIThing::terminate();
    delete this;
}

} // namespace UICUtil
