// The fabric advisor's dialog of the sewing screen, as the sewing frame registers it while the
// sewing sub-application is active. The dialog itself is not part of the machine yet: the
// factory builds nothing. Window thread.
#pragma once

#include "ui_subapps/UICSew/IUICSewWinFabrisor.h"

namespace UICKR7
{

class CUICSewWinFabrisor
{
public:
    class CFactory : public UICSew::IUICSewWinFabrisor::IFactory
    {
    };
};

} // namespace UICKR7
