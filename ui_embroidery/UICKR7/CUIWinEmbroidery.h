// The embroidery window of this machine: one full-screen panel with the red text "Embroidery NOT
// supported!". The embroidery sub-application builds it into the window root each time it enters
// its run mode; a build while built only asks for a redraw. Window thread.
#pragma once

#include "ui_embroidery/UICEby/CUICEbyWinMain.h"

class PegThing;

namespace UIF
{
class CUIFWidget;
}

namespace UICKR7
{

class CUIWinEmbroidery : public UICEby::CUICEbyWinMain
{
public:
    static constexpr const char* kText = "Embroidery NOT supported!";

    // A null owner is a broken invariant.
    explicit CUIWinEmbroidery(UICEby::CUICEbyApp* owner);
    ~CUIWinEmbroidery() override;

    void build(PegThing* parent);
    // Removes and deletes the panel and asks for a redraw; nothing when not built.
    void close() override;

    UIF::CUIFWidget* getRoot() const { return m_root; }
    bool isShown() const { return m_root != nullptr; }

private:
    UIF::CUIFWidget* m_root = nullptr;
};

} // namespace UICKR7
