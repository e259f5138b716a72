// What the increment knob of the embroidery screen is set to: the knob mode 0 to 4 (-1 none) as
// a value model whose mode buttons the embroidery layouts bind. Choosing the mode that is already
// set acts for two modes: mode 0 centres the selected design in the hoop (the whole set with none
// selected), mode 2 turns it on to the next quarter turn. A value of -4 switches mode 4 off and
// leaves any other mode as it is (the observers are told either way).
//
// Made by the embroidery sub-application as one of its children; createThings takes a reference
// on the model, terminate lets it go. The designs come from the sub-application when they are
// needed. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICEby
{

class CUICEbyApp;

class CUICEbyModelIncrementKnobActions : public UIF::CUIFValueModel, public UICI::IUIThing
{
public:
    static constexpr int kNoMode = -1;
    // The value that switches mode 4 off.
    static constexpr int kSwitchOffMode4 = -4;

    // A null sub-application is a broken invariant.
    explicit CUICEbyModelIncrementKnobActions(CUICEbyApp* app);

    float getMinimum() override { return 0.0f; }
    float getMaximum() override { return 4.0f; }
    float getValue() override { return static_cast<float>(m_mode); }
    void setValue(float value) override;

    bool createThings() override;
    void terminate() override;

    int getKnobMode() const { return m_mode; }

private:
    int m_mode = kNoMode;
    CUICEbyApp* m_app;
    bool m_ownReference = false;
};

} // namespace UICEby
