// Sets one emulator item to a fixed value when a widget is clicked: the change request goes to
// the emulator's input item of that id (an id no item has is ignored there). Window thread.
#pragma once

#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "ui_framework/UIF/IUIFActionCB.h"

#include <string>

namespace UICSim
{

class CUISimActionChangePFEItemValue
    : public UIF::IUIFActionCB,
      public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender
{
public:
    CUISimActionChangePFEItemValue(const std::string& itemId, double value)
        : m_itemId(itemId), m_value(value)
    {
    }

    void execute(UIF::CUIFWidget* source) override;

private:
    std::string m_itemId;
    double m_value;
};

} // namespace UICSim
