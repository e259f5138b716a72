// The production-test window of the service sub-application: it has no widgets of its own. Window
// thread.
#pragma once

#include "ui_app/UICKR7/CUIWinSubAppScreen.h"

namespace UICKR7
{

class CUIWinPTPAM : public CUIWinSubAppScreen
{
public:
    using CUIWinSubAppScreen::CUIWinSubAppScreen;
};

} // namespace UICKR7
