// The embroidery control of the embroidery sub-application: for now only the selector whose value
// chooses what the embroidery screen shows. A thing of the sub-application's children that
// deletes itself when terminated. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICEby
{

class CUICEbyControl : public UICI::IUIThing
{
public:
    CUICEbyControl();

    UIF::CUIFValueModel* getSelectorModel() const { return m_selector.get(); }

    // The thing's own terminate, then the control deletes itself.
    void terminate() override;

private:
    UIF::TUIFRef<UIF::CUIFDefaultValueModel> m_selector;
};

} // namespace UICEby
