// A button that sets a value model to a fixed value (a machine key selecting an item, for
// one); without a model it does nothing. As a thing it keeps itself alive from createThings to
// terminate. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICUtil
{

class CUIActionSelectValue : public UICI::IUIThing, public UICI::IUIAction
{
public:
    // Holds a reference on the model (null allowed).
    CUIActionSelectValue(UIF::CUIFValueModel* model, float value);

    void doExecute(int argument) override;
    bool createThings() override;
    void terminate() override;

private:
    float m_value;
    UIF::TUIFRef<UIF::CUIFValueModel> m_model;
};

} // namespace UICUtil
