// The logic of the setup sub-application. Its catalogs and settings pages are not part of the
// machine yet: it has the parts every sub-application's logic has (CUISubAppLogic). Window
// thread.
#pragma once

#include "ui_utilities/UICUtil/CUISubAppLogic.h"

namespace UICStp
{

class CUICStpApp : public UICUtil::CUISubAppLogic
{
public:
    explicit CUICStpApp(OMThread* thread) : UICUtil::CUISubAppLogic(thread) {}

    const char* getName() const override { return "UISubAppSetup"; }
};

} // namespace UICStp
