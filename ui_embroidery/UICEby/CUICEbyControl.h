// The embroidery control of the embroidery sub-application: for now only the selector whose value
// chooses what the embroidery screen shows, and the program-wide calibrate-allowed model that the
// setup and service windows show too. A thing of the sub-application's children that deletes
// itself when terminated. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICEby
{

class CUICEbyControl : public UICI::IUIThing
{
public:
    // Enabled while a hoop calibration is allowed (not while a design is stitched out). One
    // instance for the program, made on the first getInstance and never released: references
    // taken on it change nothing.
    class CModelCalibrateAllowed : public UIF::CUIFDefaultPresentationModel
    {
    public:
        static CModelCalibrateAllowed* getInstance();

        bool isEnabled() override;
        void addRef() override {}
        void release() override {}

    private:
        CModelCalibrateAllowed() = default;
    };

    CUICEbyControl();

    // The program-wide flag the calibrate-allowed model shows, true at start; observers of the
    // model, once it is made, are told of every setting.
    static void setCalibrateAllowed(bool allowed);
    static bool isCalibrateAllowed();

    UIF::CUIFValueModel* getSelectorModel() const { return m_selector.get(); }

    // The thing's own terminate, then the control deletes itself.
    void terminate() override;

private:
    UIF::TUIFRef<UIF::CUIFDefaultValueModel> m_selector;
};

} // namespace UICEby
