#include "ui_utilities/UICUtil/CUIModelParams.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterLayer.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace UICUtil
{

namespace
{
constexpr int kGreyWithoutValue = 70;
constexpr int kGreyWithoutObject = 180;
// Above this peak the label shows it beside the current count.
constexpr int32_t kPeakShown = 100;
} // namespace

CUIModelParams::CParamItemModel::CParamItemModel(int id) : m_id(id)
{
    subscribe(id, true);
}

void CUIModelParams::CParamItemModel::formatLabel(int id, char* label, std::size_t size)
{
    const char* name = PARI::CParameterKeyTable::getNameById(static_cast<int16_t>(id));
    const int32_t current = PARI::CParameter::getCurrentCount(id);
    const int32_t peak = PARI::CParameter::getPeakCount(id);
    if (peak <= kPeakShown)
        std::snprintf(label, size, "%s(%d)", name, current);
    else
        std::snprintf(label, size, "%s(%d/%d)", name, current, peak);
}

void CUIModelParams::CParamItemModel::refreshValue()
{
    m_valueRead = true;
    m_value[0] = '\0';
    const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(m_id);
    const PARI::CVariant* value =
        parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
    if (value == nullptr || value->isEmpty())
        return;
    std::string text;
    if (value->isString())
        text = value->getString();
    else if (value->isBool())
        text = value->getBool() ? "true" : "false";
    else if (value->isLong())
        text = std::to_string(value->getLong());
    else if (value->isFloat())
    {
        char number[64];
        std::snprintf(number, sizeof number, "%.2f", static_cast<double>(value->getFloat()));
        text = number;
    }
    else
        value->toText(text);
    std::snprintf(m_value, sizeof m_value, "%s", text.substr(0, VALUE_LENGTH).c_str());
}

UIF::IUIFTextProvider* CUIModelParams::CParamItemModel::getTextProvider()
{
    if (!m_valueRead)
        refreshValue();
    if (!m_valueProvider)
        m_valueProvider = new UIF::CUIFSimpleTextProvider(m_value, false);
    return m_valueProvider.get();
}

bool CUIModelParams::CParamItemModel::isEnabled()
{
    return PARI::CParameter::hasValue(PARI::CMsgPARParameterChanged::getLastParameter(m_id),
                                      PARI::TEMP, true);
}

void CUIModelParams::CParamItemModel::prepareDraw(UIF::CUIFWidget* widget)
{
    if (widget == nullptr)
        return;
    formatLabel(m_id, m_label, sizeof m_label);
    if (!m_labelProvider)
        m_labelProvider = new UIF::CUIFSimpleTextProvider(m_label, false);
    widget->setFixedText(m_labelProvider.get());
    UIF::CUIFVisualAspect* aspect = widget->getCurrentVisualAspect();
    UIF::CUIFTextDescriptor* text = aspect != nullptr ? aspect->findFixedText() : nullptr;
    if (text == nullptr)
        return;
    int grey = 0;
    if (!isEnabled())
        grey =
            PARI::CParameter::getCurrentCount(m_id) == 0 ? kGreyWithoutObject : kGreyWithoutValue;
    text->setColor(UIF::CUIFColor(grey, grey, grey));
}

void CUIModelParams::CParamItemModel::receive(const PARI::CMsgPARParameterChanged& message)
{
    if (message.getParameter()->getId() != m_id)
        return;
    refreshValue();
    notifyObservers();
}

int CUIModelParams::idAt(float value)
{
    const float index = std::trunc(value);
    if (!(index >= 0.0f) || index >= static_cast<float>(PARI::CParameterKeyTable::getCount()))
        return -1;
    const char* name = PARI::CParameterKeyTable::getNameByIndex(static_cast<int16_t>(index));
    return name != nullptr ? PARI::CParameterKeyTable::getIdByName(name) : -1;
}

float CUIModelParams::getMaximum()
{
    return static_cast<float>(PARI::CParameterKeyTable::getCount() - 1);
}

UIF::CUIFPresentationModel* CUIModelParams::getItem(float value)
{
    const int id = idAt(value);
    return id != -1 ? new CParamItemModel(id) : nullptr;
}

void CUIModelParams::setValue(float value)
{
    const int id = idAt(value);
    if (id == -1)
        return;
    if (IUIWinMsgBox::editParameter(id, *this))
        (void)PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender::send();
}

} // namespace UICUtil
