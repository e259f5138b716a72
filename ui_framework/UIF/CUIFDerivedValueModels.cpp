/*
 * Derives models from other models: a sum, a flag as 0 or 1, a shifted maximum, a scaled value, a
 * value paired with another model's flags, and a number as text. The getters work from the source
 * at each call and cache nothing. The numeric text differs: it keeps a buffer that is rewritten
 * when its model changes. The first four accept a null source, while the last two assert that
 * their models are given.
 */
#include "ui_framework/UIF/CUIFDerivedValueModels.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace UIF
{

CUIFIncrementedValueModel::CUIFIncrementedValueModel(CUIFValueModel* source, float increment)
    : m_increment(increment), m_source(source, this), m_incrementModel(nullptr, this)
{
}

// The fixed part is 0 here, so both constructors share the same formulas.
CUIFIncrementedValueModel::CUIFIncrementedValueModel(CUIFValueModel* source,
                                                     CUIFValueModel* incrementModel)
    : m_increment(0.0f), m_source(source, this), m_incrementModel(incrementModel, this)
{
}

// Without a source the value is still the increment, although both limits then read 0.
float CUIFIncrementedValueModel::getValue()
{
    float value = m_increment;
    if (m_source)
        value += m_source->getValue();
    if (m_incrementModel)
        value += m_incrementModel->getValue();
    return value;
}

// Both limits shift with the increment: a source of 0 to 10 with a fixed increment of 2 runs from
// 2 to 12. An increment model adds its own maximum here and its own minimum below.
float CUIFIncrementedValueModel::getMaximum()
{
    if (!m_source)
        return 0.0f;
    return m_source->getMaximum() + m_increment +
           (m_incrementModel ? m_incrementModel->getMaximum() : 0.0f);
}

float CUIFIncrementedValueModel::getMinimum()
{
    if (!m_source)
        return 0.0f;
    return m_source->getMinimum() + m_increment +
           (m_incrementModel ? m_incrementModel->getMinimum() : 0.0f);
}

bool CUIFIncrementedValueModel::isSelected()
{
    return (m_source && m_source->isSelected()) ||
           (m_incrementModel && m_incrementModel->isSelected());
}

// One enabled model is enough; with neither model the result is disabled.
bool CUIFIncrementedValueModel::isEnabled()
{
    return (m_source && m_source->isEnabled()) ||
           (m_incrementModel && m_incrementModel->isEnabled());
}

bool CUIFIncrementedValueModel::isHighlighted()
{
    return (m_source && m_source->isHighlighted()) ||
           (m_incrementModel && m_incrementModel->isHighlighted());
}

bool CUIFIncrementedValueModel::isVisible()
{
    // Unlike the other flags this one defaults to true: without a source the model is visible,
    // whatever the increment model says.
    if (!m_source)
        return true;
    return m_source->isVisible() || (m_incrementModel && m_incrementModel->isVisible());
}

IUIFBitmapProvider* CUIFIncrementedValueModel::getBitmapProvider()
{
    return m_source ? m_source->getBitmapProvider() : nullptr;
}

CUIFSelectedValueModel::CUIFSelectedValueModel(CUIFPresentationModel* source, bool useSelected)
    : m_useSelected(useSelected), m_source(source, this)
{
}

// m_useSelected chooses which flag of the source is turned into 1 or 0: selected when true,
// highlighted when false.
float CUIFSelectedValueModel::getValue()
{
    if (!m_source)
        return 0.0f;
    return (m_useSelected ? m_source->isSelected() : m_source->isHighlighted()) ? 1.0f : 0.0f;
}

IUIFBitmapProvider* CUIFSelectedValueModel::getBitmapProvider()
{
    return m_source ? m_source->getBitmapProvider() : nullptr;
}

IUIFTextProvider* CUIFSelectedValueModel::getTextProvider()
{
    return m_source ? m_source->getTextProvider() : nullptr;
}

bool CUIFSelectedValueModel::isEnabled()
{
    return m_source && m_source->isEnabled();
}

bool CUIFSelectedValueModel::isHighlighted()
{
    return m_source && m_source->isHighlighted();
}

bool CUIFSelectedValueModel::isVisible()
{
    return m_source && m_source->isVisible();
}

CUIFMaxValueModel::CUIFMaxValueModel(CUIFValueModel* source, float offset)
    : m_offset(offset), m_source(source, this)
{
}

// The offset applies to the value and not to the limits. With a source maximum of 10, an offset of
// -1 gives the value 9, and an offset of 2 gives 12, above the reported maximum of 10.
float CUIFMaxValueModel::getValue()
{
    return m_source ? m_source->getMaximum() + m_offset : 0.0f;
}

float CUIFMaxValueModel::getMaximum()
{
    return m_source ? m_source->getMaximum() : 0.0f;
}

float CUIFMaxValueModel::getMinimum()
{
    return m_source ? m_source->getMinimum() : 0.0f;
}

IUIFBitmapProvider* CUIFMaxValueModel::getBitmapProvider()
{
    return m_source ? m_source->getBitmapProvider() : nullptr;
}

bool CUIFMaxValueModel::isEnabled()
{
    return m_source && m_source->isEnabled();
}

bool CUIFMaxValueModel::isVisible()
{
    return m_source && m_source->isVisible();
}

CUIFMultipliedValueModel::CUIFMultipliedValueModel(CUIFValueModel* source, float factor)
    : m_factor(factor), m_source(source, this)
{
}

float CUIFMultipliedValueModel::getValue()
{
    return m_source ? m_source->getValue() * m_factor : 0.0f;
}

// A negative factor reverses the range, so the limits swap roles: a source of 1 to 10 with factor
// -2 has maximum -2 and minimum -20. Without the swap the maximum would lie below the minimum.
float CUIFMultipliedValueModel::getMaximum()
{
    if (!m_source)
        return 0.0f;
    return (m_factor > 0.0f ? m_source->getMaximum() : m_source->getMinimum()) * m_factor;
}

float CUIFMultipliedValueModel::getMinimum()
{
    if (!m_source)
        return 0.0f;
    return (m_factor > 0.0f ? m_source->getMinimum() : m_source->getMaximum()) * m_factor;
}

IUIFBitmapProvider* CUIFMultipliedValueModel::getBitmapProvider()
{
    return m_source ? m_source->getBitmapProvider() : nullptr;
}

bool CUIFMultipliedValueModel::isSelected()
{
    return m_source && m_source->isSelected();
}

bool CUIFMultipliedValueModel::isEnabled()
{
    return m_source && m_source->isEnabled();
}

bool CUIFMultipliedValueModel::isHighlighted()
{
    return m_source && m_source->isHighlighted();
}

bool CUIFMultipliedValueModel::isVisible()
{
    return m_source && m_source->isVisible();
}

namespace
{
// Called from initialiser lists, so the check runs before the holding member receives the pointer.
// The numeric text model uses it too.
CUIFValueModel* requiredValueModel(CUIFValueModel* model)
{
    TCSI_ASSERT_TEXT(model != nullptr, "value-state model without a value model");
    return model;
}
CUIFPresentationModel* requiredStateModel(CUIFPresentationModel* model)
{
    TCSI_ASSERT_TEXT(model != nullptr, "value-state model without a state model");
    return model;
}
} // namespace

// Selected and highlighted come from the state model, the other getters below from the value
// model. Both were asserted at construction, so the getters dereference them without a null test.
CUIFValueStateModel::CUIFValueStateModel(CUIFValueModel* valueModel,
                                         CUIFPresentationModel* stateModel)
    : m_valueModel(requiredValueModel(valueModel), this),
      m_stateModel(requiredStateModel(stateModel), this)
{
}

IUIFBitmapProvider* CUIFValueStateModel::getBitmapProvider()
{
    return m_valueModel->getBitmapProvider();
}

IUIFTextProvider* CUIFValueStateModel::getTextProvider()
{
    return m_valueModel->getTextProvider();
}

const char* CUIFValueStateModel::getName()
{
    return m_valueModel->getName();
}

bool CUIFValueStateModel::isEnabled()
{
    return m_valueModel->isEnabled();
}

bool CUIFValueStateModel::isVisible()
{
    return m_valueModel->isVisible();
}

bool CUIFValueStateModel::isSelected()
{
    return m_stateModel->isSelected();
}

bool CUIFValueStateModel::isHighlighted()
{
    return m_stateModel->isHighlighted();
}

float CUIFValueStateModel::getDefaultValue()
{
    return m_valueModel->getDefaultValue();
}

float CUIFValueStateModel::getMaximum()
{
    return m_valueModel->getMaximum();
}

float CUIFValueStateModel::getMinimum()
{
    return m_valueModel->getMinimum();
}

CUIFPresentationModel* CUIFValueStateModel::getItem(float value)
{
    return m_valueModel->getItem(value);
}

float CUIFValueStateModel::getDisplayValue()
{
    return m_valueModel->getDisplayValue();
}

CUIFPresentationModel* CUIFValueStateModel::getSelectedItem()
{
    return m_valueModel->getSelectedItem();
}

float CUIFValueStateModel::getValue()
{
    return m_valueModel->getValue();
}

void CUIFValueStateModel::setValue(float value)
{
    // Written through to the value model; no copy is kept here that could differ from it.
    m_valueModel->setValue(value);
}

// updateText passes exactly one double to snprintf, so the format must consume exactly that.
// "%.1f%%" is accepted; "%d", "%5" and "%f %f" are refused, and so is text without a number.
bool CUIFNumericTextPresentationModel::isNumberFormat(const char* format)
{
    if (!format)
        return false;
    int conversions = 0;
    for (const char* p = format; *p; ++p)
    {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        // strchr also finds the terminating zero, so *p is tested first; otherwise the scan would
        // run past the end of the format.
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.')
        {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        // Whatever is left must be a floating-point conversion. A width given as * would consume
        // an extra argument and is refused here, as are length modifiers such as the l in "%lf".
        if (!*p || !std::strchr("fFeEgGaA", *p))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

// The format pointer is kept and used at each update, so the string must live as long as the
// model.
CUIFNumericTextPresentationModel::CUIFNumericTextPresentationModel(CUIFValueModel* valueModel,
                                                                   const char* format,
                                                                   float resolution)
    : m_format(format), m_resolution(resolution),
      m_textProvider(new CUIFSimpleTextProvider(m_text, false)),
      m_valueModel(requiredValueModel(valueModel), this)
{
    TCSI_ASSERT_TEXT(isNumberFormat(format), "numeric text format is not one number");
    TCSI_ASSERT_TEXT(resolution > 0.0f, "numeric text resolution not above 0");
    // Fills the buffer at once, so there is text before the first change of the value model.
    updateText();
}

void CUIFNumericTextPresentationModel::updateText()
{
    float value = m_valueModel->getValue();
    // Half a step away from zero, followed by truncation, rounds to the nearest multiple of the
    // resolution. With resolution 0.5, a value of 1.3 becomes 1.55, then 3 steps, shown as 1.5;
    // -1.3 gives -1.5 in the same way. The resolution must be above 0, as it is the divisor.
    value += value >= 0.0f ? m_resolution / 2 : -m_resolution / 2;
    // Truncated as a float: no integer conversion that a large value could overflow.
    const float steps = std::trunc(value / m_resolution);
    // Adding 0 turns a -0 (a small negative value rounded to nothing) into 0, so "-0" is never
    // shown. Bounded: a long format is cut at the buffer's end, never written past it.
    std::snprintf(m_text, sizeof m_text, m_format,
                  static_cast<double>(steps * m_resolution + 0.0f));
}

void CUIFNumericTextPresentationModel::modelChanged(CUIFModel*)
{
    // The text is rebuilt before observers are told, so one that reads the buffer in response gets
    // the new number.
    updateText();
    notifyObservers();
}

} // namespace UIF
