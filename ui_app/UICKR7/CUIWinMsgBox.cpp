// The message-box window and its factory. Window thread.
#include "ui_app/UICKR7/CUIWinMsgBox.h"

#include "ui_app/UICKR7/CWindowBuilder.h"

namespace UICKR7
{

int CUIWinMsgBox::CFactory::create(int boxType, const char* text,
                                   const PARI::CParameterHandle& value,
                                   UICUtil::IUIWinMsgBox** boxOut)
{
    CUIWinMsgBox box(boxType, text, value);
    if (boxOut != nullptr)
        *boxOut = &box;
    const int result = box.open();
    if (boxOut != nullptr)
        *boxOut = nullptr;
    return result;
}

CUIWinMsgBox::CUIWinMsgBox(int boxType, const char* text, const PARI::CParameterHandle& value)
    : UICUtil::IUIWinMsgBox(boxType, text, value)
{
}

UIF::CUIFWidget* CUIWinMsgBox::createLayout()
{
    beginLayout();
    return CWindowBuilder::build(layout(), *this);
}

} // namespace UICKR7
