// A presentation model that stores its four flags and tells its observers when one really
// changes. Window thread only.
#pragma once

#include "ui_framework/UIF/CUIFPresentationModel.h"

namespace UIF
{

class CUIFDefaultPresentationModel : public CUIFPresentationModel
{
public:
    bool isSelected() override { return m_selected; }
    bool isEnabled() override { return m_enabled; }
    bool isHighlighted() override { return m_highlighted; }
    bool isVisible() override { return m_visible; }
    void setSelected(bool selected) override;
    void setEnabled(bool enabled) override;
    void setHighlighted(bool highlighted) override;
    void setVisible(bool visible) override;

private:
    void change(bool& flag, bool value);

    bool m_selected = false;
    bool m_enabled = true;
    bool m_highlighted = false;
    bool m_visible = true;
};

} // namespace UIF
