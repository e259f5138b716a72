// Whether an optional subsystem ("EMC", "WFC", "UFY", "FFX") is part of this machine: enabled and
// visible only when a subsystem of that name registered with the system manager before the model
// was made. The answer is taken once. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFPresentationModel.h"

namespace UICUtil
{

class CUIModelIsSubSystemRegistered : public UIF::CUIFPresentationModel
{
public:
    // A null name counts as not registered.
    explicit CUIModelIsSubSystemRegistered(const char* name);

    bool isEnabled() override { return m_registered; }
    bool isVisible() override { return m_registered; }

private:
    bool m_registered;
};

} // namespace UICUtil
