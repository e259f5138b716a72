// The sewing window of the sewing sub-application; its pages are not part of the machine yet.
// Window thread.
#pragma once

#include "ui_app/UICKR7/CUIWinSubAppScreen.h"

namespace UICKR7
{

class CUIWinSewing : public CUIWinSubAppScreen
{
public:
    using CUIWinSubAppScreen::CUIWinSubAppScreen;
};

} // namespace UICKR7
