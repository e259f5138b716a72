// The three-way selector of what a reset to factory values resets, and its reset button: value
// 0 selects the scope 8, 1 the scope 4, anything else 12; the button sends the selected scope.
// As a thing it keeps itself alive from createThings to terminate and owns the button as its
// child thing. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICUtil
{

class CUIActionParamResetAllToFactory;

class CUIModelResetToFactory : public UICI::IUIThing, public UIF::CUIFValueModel
{
public:
    explicit CUIModelResetToFactory(int scope) : m_scope(scope) {}

    float getDefaultValue() override { return -1.0f; }
    float getMinimum() override { return 0.0f; }
    float getMaximum() override { return 2.0f; }
    float getValue() override;
    void setValue(float value) override;

    // Null before createThings.
    CUIActionParamResetAllToFactory* getAction() const { return m_resetAction; }
    int getScope() const { return m_scope; }

    // Takes a reference on the model and makes the reset button with the current scope.
    bool createThings() override;
    void terminate() override;

private:
    int m_scope;
    CUIActionParamResetAllToFactory* m_resetAction = nullptr;
};

} // namespace UICUtil
