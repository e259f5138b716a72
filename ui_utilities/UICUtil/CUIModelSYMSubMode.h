// The system sub-mode of a sub-application as a value model: its value is the sub-mode, and it
// is highlighted while the machine is in a special sub-mode (neither 0 Default nor 1 Idle). As a
// thing it keeps itself alive from createThings to terminate. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <cstdint>

namespace UICUtil
{

class CUIModelSYMSubMode : public UIF::CUIFValueModel, public UICI::IUIThing
{
public:
    // Stores and notifies when it differs.
    void setSubMode(int subMode);

    float getValue() override { return static_cast<float>(m_subMode); }
    bool isHighlighted() override { return m_subMode < 0 || m_subMode > 1; }

    bool createThings() override;
    void terminate() override;

private:
    int32_t m_subMode = 0;
};

} // namespace UICUtil
