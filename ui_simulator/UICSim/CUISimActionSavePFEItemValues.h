// Asks the emulator to store now the values of the items that keep theirs over a restart.
// Window thread.
#pragma once

#include "emulator/PFEI/CMsgPFESaveItemValues.h"
#include "ui_framework/UIF/IUIFActionCB.h"

namespace UICSim
{

class CUISimActionSavePFEItemValues
    : public UIF::IUIFActionCB,
      public PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesSender
{
public:
    void execute(UIF::CUIFWidget* source) override;
};

} // namespace UICSim
