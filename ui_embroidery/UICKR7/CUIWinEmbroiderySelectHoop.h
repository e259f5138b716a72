// The hoop selection dialog: five hoop keys with picture, name and size in millimetres ("Small"
// 72x50 to "Giant" 260x400) in a list over the sub-application's hoop model, whose current hoop
// shows pressed; a cancel key and the hoop calibration (reference point check) key. Touching a
// hoop closes the dialog and selects that hoop; cancel closes it without a selection; calibrate
// runs the sub-application's hoop calibration and leaves the dialog open. The dialog is modal:
// build returns once it has closed. Its table is in CUIWinEmbroiderySelectHoopLayout.cpp.
// Window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_embroidery/UICEby/CUICEbyWinMain.h"

class PegThing;

namespace UIF
{
class CUIFWidget;
}

namespace UICKR7
{

class CUIWinEmbroiderySelectHoop : public UICEby::CUICEbyWinMain
{
public:
    // A null owner is a broken invariant.
    explicit CUIWinEmbroiderySelectHoop(UICEby::CUICEbyApp* owner);
    ~CUIWinEmbroiderySelectHoop() override;

    // Builds the dialog over the parent and runs it modally; nothing while built.
    void build(PegThing* parent);
    // The root destroys itself later, and the dialog with it.
    void close() override;

    UIF::CUIFWidget* getRoot() const { return m_root; }

    static const CWindowLayout& layout();

private:
    UIF::CUIFWidget* m_root = nullptr;
};

} // namespace UICKR7
