/*
 * Passes each setter through change, so storing an equal value notifies nobody.
 */
#include "ui_framework/UIF/CUIFDefaultValueModel.h"

namespace UIF
{

bool CUIFDefaultValueModel::isHighlighted()
{
    return m_value != m_defaultValue;
}

void CUIFDefaultValueModel::setEnabled(bool enabled)
{
    change(m_enabled, enabled);
}

void CUIFDefaultValueModel::setVisible(bool visible)
{
    change(m_visible, visible);
}

void CUIFDefaultValueModel::setValue(float value)
{
    change(m_value, value);
}

void CUIFDefaultValueModel::setDefaultValue(float value)
{
    // Moving the default can switch the highlight on or off while the value stays, and observers
    // hear of it.
    change(m_defaultValue, value);
}

void CUIFDefaultValueModel::setMaximum(float value)
{
    change(m_maximum, value);
}

void CUIFDefaultValueModel::setMinimum(float value)
{
    change(m_minimum, value);
}

} // namespace UIF
