// Whether any feed balance differs from its DEFAULT value (SEW_BALANCE_Y, SEW_BALANCE_X,
// SEW_BALANCE_UPPER_Y), for the sewing screen's lamp: value 1 and highlighted then; always
// enabled, read-only. Tells its observers of every publication of the three. Made by the layout;
// window thread.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "ui_framework/UIF/CUIFValueModel.h"

namespace UICSew
{

class CUICSewModelBalanceFFYFFXUFY
    : public UIF::CUIFValueModel,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    CUICSewModelBalanceFFYFFXUFY();

    bool isEnabled() override { return true; }
    bool isHighlighted() override { return getValue() != 0.0f; }
    float getMaximum() override { return 1.0f; }
    float getMinimum() override { return 0.0f; }
    float getValue() override;

    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override;
};

} // namespace UICSew
