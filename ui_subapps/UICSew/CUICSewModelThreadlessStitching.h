// Whether threadless stitching is on (TAV_THREADLESS_STITCHING), for the setup screen's button:
// value 1 when on; visible while the parameter has a value. Setting 1 asks for it on, anything
// else for it off, and switching off with the punch foot attached also drops the foot's
// recognition. The button shows a change at once: the model tells its observers of every
// publication of the parameter. Made by the layout; window thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "ui_framework/UIF/CUIFValueModel.h"

namespace UICSew
{

class CUICSewModelThreadlessStitching
    : public UIF::CUIFValueModel,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    // The foot whose recognition ends with threadless stitching.
    static constexpr const char* PUNCH_FOOT = "PUNCH";

    CUICSewModelThreadlessStitching();

    bool isHighlighted() override { return getValue() == 1.0f; }
    bool isVisible() override;
    float getMaximum() override { return 1.0f; }
    float getMinimum() override { return 0.0f; }
    float getValue() override;
    void setValue(float value) override;

    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override;
};

} // namespace UICSew
