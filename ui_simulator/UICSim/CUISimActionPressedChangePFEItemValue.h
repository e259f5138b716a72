// Sets one emulator item to a fixed value from a widget's press or release list (a button that
// holds an item while pressed has one of these in each list); the pointer position is not looked
// at. Window thread.
#pragma once

#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "ui_framework/UIF/IUIFActionCB.h"

#include <string>

namespace UICSim
{

class CUISimActionPressedChangePFEItemValue
    : public UIF::IUIFActionPosCB,
      public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender
{
public:
    CUISimActionPressedChangePFEItemValue(const std::string& itemId, double value)
        : m_itemId(itemId), m_value(value)
    {
    }

    void execute(UIF::CUIFWidget* source, int x, int y) override;

private:
    std::string m_itemId;
    double m_value;
};

} // namespace UICSim
