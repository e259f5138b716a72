// A model a widget presents: its name and its selected, enabled, highlighted and visible state.
// The defaults here answer a plain model (no name, not selected, enabled, not highlighted,
// visible) and their setters do nothing; CUIFDefaultPresentationModel stores them. Window thread
// only.
#pragma once

#include "ui_framework/UIF/CUIFModel.h"

namespace UIF
{

class CUIFWidget;

class CUIFPresentationModel : public CUIFModel
{
public:
    virtual const char* getName();
    virtual bool isSelected();
    virtual bool isEnabled();
    virtual bool isHighlighted();
    virtual bool isVisible();
    // Called by a widget just before it draws the model.
    virtual void prepareDraw(CUIFWidget* widget);
    virtual void setSelected(bool selected);
    virtual void setEnabled(bool enabled);
    virtual void setHighlighted(bool highlighted);
    virtual void setVisible(bool visible);
};

} // namespace UIF
