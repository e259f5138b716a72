// A value model that stores its value, default, limits and its enabled and visible flags, and
// tells its observers when one really changes (exact comparison). Nothing is clamped: the value
// may lie outside the limits and the minimum may exceed the maximum; widgets apply the limits.
// It is highlighted while the value differs from the default, so a setting away from its
// default shows so. Window thread only.
#pragma once

#include "ui_framework/UIF/CUIFValueModel.h"

namespace UIF
{

class CUIFDefaultValueModel : public CUIFValueModel
{
public:
    bool isEnabled() override { return m_enabled; }
    bool isVisible() override { return m_visible; }
    bool isHighlighted() override;
    void setEnabled(bool enabled) override;
    void setVisible(bool visible) override;

    float getDefaultValue() override { return m_defaultValue; }
    float getMaximum() override { return m_maximum; }
    float getMinimum() override { return m_minimum; }
    float getValue() override { return m_value; }
    void setValue(float value) override;
    void setDefaultValue(float value) override;
    void setMaximum(float value) override;
    void setMinimum(float value) override;

private:
    template <class T> void change(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        notifyObservers();
    }

    float m_defaultValue = 0.0f;
    bool m_enabled = true;
    bool m_visible = true;
    float m_maximum = 1.0f;
    float m_minimum = 0.0f;
    float m_value = 0.0f;
};

} // namespace UIF
