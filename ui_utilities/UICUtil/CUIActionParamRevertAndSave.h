// A button that drops the temporary and the user changes and stores the settings: its actions
// ask, in this order, to clear the TEMP layer, to clear the USER layer and to save. Made in
// createThings as child things; as a thing it keeps itself alive until terminate. Window
// thread.
#pragma once

#include "ui_utilities/UICI/CUIActionContainer.h"

namespace UICUtil
{

class CUIActionParamRevertAndSave : public UICI::CUIActionContainer
{
public:
    bool createThings() override;
    void terminate() override;
};

} // namespace UICUtil
