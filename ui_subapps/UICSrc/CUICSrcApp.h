// The logic of the service sub-application: besides the parts every sub-application's logic has
// (CUISubAppLogic), the model of the service sub-mode that its pages show. The test-mode
// handling is not part of the machine yet. Window thread.
#pragma once

#include "ui_utilities/UICUtil/CUISubAppLogic.h"

namespace UICUtil
{
class CUIModelSYMSubMode;
}

namespace UICSrc
{

class CUICSrcApp : public UICUtil::CUISubAppLogic
{
public:
    explicit CUICSrcApp(OMThread* thread);

    const char* getName() const override { return "UISubAppService"; }
    // The logic's things and the sub-mode model.
    bool createThings() override;

    UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const { return m_subModeModel; }

private:
    UICUtil::CUIModelSYMSubMode* m_subModeModel = nullptr;
};

} // namespace UICSrc
