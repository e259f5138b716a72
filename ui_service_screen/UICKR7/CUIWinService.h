// The service window of the service sub-application; its pages are not part of the machine yet.
// Window thread.
#pragma once

#include "ui_app/UICKR7/CUIWinSubAppScreen.h"

namespace UICKR7
{

class CUIWinService : public CUIWinSubAppScreen
{
public:
    using CUIWinSubAppScreen::CUIWinSubAppScreen;
};

} // namespace UICKR7
