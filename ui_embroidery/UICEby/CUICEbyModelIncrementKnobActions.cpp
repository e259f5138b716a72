/*
 * Stores the knob mode and turns a repeated choice of the same mode into an action on the design:
 * setValue either takes a changed mode and tells the observers, or fetches the design from the
 * sub-application and acts on it.
 */
#include "ui_embroidery/UICEby/CUICEbyModelIncrementKnobActions.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/CUICEbyApp.h"
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"

#include <utility>

namespace UICEby
{

CUICEbyModelIncrementKnobActions::CUICEbyModelIncrementKnobActions(CUICEbyApp* app) : m_app(app)
{
    TCSI_ASSERT(app != nullptr);
}

void CUICEbyModelIncrementKnobActions::setValue(float value)
{
    int mode = static_cast<int>(value);
    if (mode != m_mode)
    {
        // -4 itself is never stored: from mode 4 it becomes -1, from mode 2 it stays 2.
        if (mode == kSwitchOffMode4)
            mode = m_mode == 4 ? kNoMode : m_mode;
        m_mode = mode;
        notifyObservers();
        return;
    }
    CUICEbyCombinedDesign* design = m_app->getCombinedDesign();
    if (design == nullptr)
        return;
    if (m_mode == 0)
        design->centreInHoop(design->getSelectedDesign());
    else if (m_mode == 2)
        // With nothing selected the step passes the basting stitches by.
        design->applyTransformation(CUICEbyCombinedDesign::eRotateToNextQuarter, 0.0f, 0.0f);
}

bool CUICEbyModelIncrementKnobActions::createThings()
{
    addRef();
    m_ownReference = true;
    return UICI::IUIThing::createThings();
}

void CUICEbyModelIncrementKnobActions::terminate()
{
    UICI::IUIThing::terminate();
    // Without an earlier createThings nothing is released; release comes last because it may end
    // this object.
    if (std::exchange(m_ownReference, false))
        release();
}

} // namespace UICEby
