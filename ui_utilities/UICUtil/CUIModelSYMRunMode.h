// The machine's run mode as a value model (a SYMI::ERunModes value), set by the sewing sub-app
// when it enters a run mode. As a thing it keeps itself alive from createThings to terminate.
// Window thread.
#pragma once

#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <cstdint>

namespace UICUtil
{

class CUIModelSYMRunMode : public UIF::CUIFValueModel, public UICI::IUIThing
{
public:
    // Stores and notifies when it differs.
    void setRunMode(int runMode);

    float getValue() override { return static_cast<float>(m_runMode); }

    bool createThings() override;
    void terminate() override;

private:
    int32_t m_runMode = 0;
};

} // namespace UICUtil
