// The parameter adapter's answers: value, default, limits and widget states from the held
// parameter, with the rules of the ids that need their own. The text is CUIParamAdapterText.cpp.
#include "ui_utilities/UICI/CUIParamAdapter.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICI/UICIParamRules.h"

namespace UICI
{

CUIParamAdapter::CUIParamAdapter(int id) : m_id(id) {}

CUIParamAdapter::~CUIParamAdapter()
{
    if (m_textProvider != nullptr)
    {
        m_textProvider->m_adapter = nullptr;
        m_textProvider->release();
    }
    if (CUIParameters* owner = getOwner())
        owner->removeParamAdapter(this);
}

bool CUIParamAdapter::isEqual(float a, float b)
{
    const float d = a >= b ? a - b : b - a;
    // trunc(d * 10000) == 0 for d >= 0; NaN is equal to nothing.
    return d * 10000.0f < 1.0f;
}

const PARI::CVariant* CUIParamAdapter::heldValue() const
{
    if (m_parameter.isNull())
        return nullptr;
    const PARI::CVariant* value = m_parameter->getValue(PARI::TEMP, true);
    return ParamRules::isDefined(value) ? value : nullptr;
}

bool CUIParamAdapter::ownerSeesPublishedFalse(int id) const
{
    return getOwner() != nullptr && ParamRules::publishedFalse(id);
}

void CUIParamAdapter::onParameterChanged(PARI::CParameterPtr parameter)
{
    m_parameter = parameter;
    if (m_textProvider != nullptr)
        m_textProvider->invalidate();
    notifyObservers();
}

UIF::IUIFTextProvider* CUIParamAdapter::getTextProvider()
{
    if (m_textProvider == nullptr)
    {
        m_textProvider = new CValueTextProvider(this);
        m_textProvider->addRef();
    }
    return m_textProvider;
}

float CUIParamAdapter::getValue()
{
    const PARI::CVariant* value = heldValue();
    return ParamRules::isNumeric(value) ? value->getFloat() : 0.0f;
}

float CUIParamAdapter::getDefaultValue()
{
    if (m_parameter.isNull())
        return 0.0f;
    const PARI::CVariant* value = m_parameter->getValue(PARI::DEFAULT, false);
    return ParamRules::isDefined(value) && ParamRules::isNumeric(value) ? value->getFloat() : 0.0f;
}

bool CUIParamAdapter::isVisible()
{
    return heldValue() != nullptr || m_id == PARI::TAV_PRESSER_FOOT_IS_UP;
}

float CUIParamAdapter::getMaximum()
{
    if (m_parameter.isNull())
        return 1.0f;
    if (m_id == PARI::SEW_LMS_LENGTH || m_id == PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH)
        return 60.0f;
    if (m_id == PARI::SEW_SCALE_Y)
        return 1.0f;
    if (!m_parameter->isMaxUndefined())
    {
        const PARI::CVariant* max = m_parameter->getMax();
        return ParamRules::isDefined(max) && ParamRules::isNumeric(max) ? max->getFloat() : 1.0f;
    }
    const PARI::CVariant* value = heldValue();
    if (value != nullptr && value->isDoubleList() && !value->getDoubleList().empty())
        return static_cast<float>(value->getDoubleList().back());
    return 1.0f;
}

float CUIParamAdapter::getMinimum()
{
    if (m_parameter.isNull())
        return 0.0f;
    if (m_id == PARI::SEW_LMS_LENGTH || m_id == PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH ||
        m_id == PARI::SEW_SCALE_X || m_id == PARI::SEW_SCALE_Y)
        return 0.0f;
    if (!m_parameter->isMinUndefined())
    {
        const PARI::CVariant* min = m_parameter->getMin();
        return ParamRules::isDefined(min) && ParamRules::isNumeric(min) ? min->getFloat() : 0.0f;
    }
    const PARI::CVariant* value = heldValue();
    if (value != nullptr && value->isDoubleList() && !value->getDoubleList().empty())
        return static_cast<float>(value->getDoubleList().front());
    return 0.0f;
}

bool CUIParamAdapter::isEnabled()
{
    const float value = getValue();
    if (getMaximum() == value && getMinimum() == value)
        return false;
    if (m_id == PARI::TAV_LOWER_THREAD_MONITOR_IS_ON ||
        m_id == PARI::TAV_UPPER_THREAD_MONITOR_IS_ON ||
        m_id == PARI::TAV_THREAD_TENSION_MONITOR_IS_ON)
    {
        bool threadless = false;
        if (ParamRules::publishedBool(PARI::TAV_THREADLESS_STITCHING, threadless))
            return !threadless;
    }
    return true;
}

bool CUIParamAdapter::isSelected()
{
    const PARI::CVariant* value = heldValue();
    if (value == nullptr)
        return false;
    if (!m_parameter->isMaxUndefined() && !m_parameter->isMinUndefined() &&
        ParamRules::isNumeric(value))
    {
        const PARI::CVariant* def = m_parameter->getValue(PARI::DEFAULT, false);
        const PARI::CVariant* max = m_parameter->getMax();
        const PARI::CVariant* min = m_parameter->getMin();
        if (ParamRules::isDefined(def) && ParamRules::isNumeric(def) &&
            ParamRules::isDefined(max) && ParamRules::isNumeric(max) &&
            ParamRules::isDefined(min) && ParamRules::isNumeric(min))
        {
            const float v = value->getFloat();
            if (isEqual(v, def->getFloat()) && isEqual(v, min->getFloat()) &&
                isEqual(v, max->getFloat()))
                return true;
        }
    }
    if (m_id == PARI::SEW_PRESSER_FOOT_PRESSURE)
        return getValue() < 0.0f;
    if (m_id == PARI::TAV_LOWER_BOBBIN_FILL_LEVEL)
        return getValue() <= 8.0f && !ownerSeesPublishedFalse(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON);
    return false;
}

bool CUIParamAdapter::isHighlighted()
{
    const PARI::CVariant* value = heldValue();
    if (value == nullptr)
        return false;
    const float v = getValue();
    const float d = getDefaultValue();
    if (value->isBool())
        return v != 0.0f;
    switch (m_id)
    {
    case PARI::TAV_AUDIO_SELECT_STITCH_BEEP_TYPE:
    case PARI::TAV_AUDIO_SELECT_FUNCTION_BEEP_TYPE:
    case PARI::TAV_AUDIO_UPPER_THREAD_MONITOR_BEEP_TYPE:
    case PARI::TAV_AUDIO_PRESSER_FOOT_BEEP_TYPE:
    case PARI::TAV_AUDIO_BOBBIN_WINDER_SWITCH_BEEP_TYPE:
    case PARI::EBY_AUDIO_DESIGN_FINISHED_BEEP_TYPE:
    case PARI::TAV_AUDIO_THREADER_ACTIVE_BEEP_TYPE:
    case PARI::ZLT_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE:
    case PARI::TAV_AUDIO_FEED_DOG_BEEP_TYPE:
        return v != 0.0f;
    case PARI::SEW_THREAD_TENSION:
    case PARI::EBY_THREAD_TENSION:
        return ParamRules::tensionStep(v) != ParamRules::tensionStep(d);
    case PARI::SEW_COMBINATION_REPEAT_REMAINDER:
    case PARI::SEW_PATTERN_REPEAT_REMAINDER:
        return !isEqual(d, v) && ParamRules::truncate(v) != 0;
    case PARI::TAV_PRESSER_FOOT_POSITION:
        return v >= 9.0f && v <= 13.0f;
    case PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH:
        return ownerSeesPublishedFalse(PARI::SEW_LMS_IS_ACTIVE);
    case PARI::TAV_LOWER_BOBBIN_FILL_LEVEL:
        return v <= 25.0f && !ownerSeesPublishedFalse(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON);
    case PARI::SEW_PATTERN_DARNING_LENGTH:
        return ownerSeesPublishedFalse(PARI::SEW_MM_COUNTER_IS_ACTIVE);
    default:
        return !isEqual(v, d);
    }
}

void CUIParamAdapter::setValue(float value)
{
    CUIParameters* owner = getOwner();
    if (owner == nullptr)
        return;
    const bool orientation = m_id == PARI::SEW_PATTERN_ORIENTATION_ANGLE ||
                             m_id == PARI::SEW_COMBINATION_ORIENTATION_ANGLE;
    if (!m_parameter.isNull() && !m_parameter->isMaxUndefined() && getMaximum() < value)
    {
        if (orientation && !m_parameter->isMinUndefined())
            value = (getMinimum() + value) - getMaximum();
        else
            value = getMaximum();
    }
    if (!m_parameter.isNull() && !m_parameter->isMinUndefined() && getMinimum() > value)
    {
        if (orientation && !m_parameter->isMaxUndefined())
            value = (getMaximum() + value) - getMinimum();
        else
            value = getMinimum();
    }
    // A key of another type cannot take a number: such a request would be refused by the
    // parameter itself, so none is sent.
    switch (PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(m_id)))
    {
    case PARI::VT_BOOL:
        static_cast<void>(owner->sendBool(m_id, value > 0.0f));
        break;
    case PARI::VT_LONG:
        static_cast<void>(owner->sendLong(m_id, ParamRules::truncate(value)));
        break;
    case PARI::VT_FLOAT:
        static_cast<void>(owner->sendFloat(m_id, value));
        break;
    default:
        break;
    }
}

} // namespace UICI
