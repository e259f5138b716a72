// The reset of the feed balance for the sewing screen: value 1 (enabled, highlighted) while
// SEW_BALANCE_Y or SEW_BALANCE_X differs from its DEFAULT value; setting any value asks for
// each that has a DEFAULT value to go back to it, Y first. A balance without a DEFAULT value
// never counts as changed. Tells its observers of every publication of either. Made by the
// layout; window thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "ui_framework/UIF/CUIFValueModel.h"

namespace UICSew
{

class CUICSewModelResetBalanceFFYFFX
    : public UIF::CUIFValueModel,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    CUICSewModelResetBalanceFFYFFX();

    bool isEnabled() override { return getValue() != 0.0f; }
    bool isHighlighted() override { return getValue() != 0.0f; }
    float getMaximum() override { return 1.0f; }
    float getMinimum() override { return 0.0f; }
    float getValue() override;
    void setValue(float value) override;

    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override;
};

} // namespace UICSew
