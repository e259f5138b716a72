#include "ui_embroidery/UICEby/CUICEbyControl.h"

namespace UICEby
{

namespace
{
bool s_calibrateAllowed = true;
bool s_calibrateAllowedMade = false;
} // namespace

CUICEbyControl::CModelCalibrateAllowed* CUICEbyControl::CModelCalibrateAllowed::getInstance()
{
    static CModelCalibrateAllowed instance;
    s_calibrateAllowedMade = true;
    return &instance;
}

bool CUICEbyControl::CModelCalibrateAllowed::isEnabled()
{
    return s_calibrateAllowed;
}

void CUICEbyControl::setCalibrateAllowed(bool allowed)
{
    s_calibrateAllowed = allowed;
    if (s_calibrateAllowedMade)
        CModelCalibrateAllowed::getInstance()->notifyObservers();
}

bool CUICEbyControl::isCalibrateAllowed()
{
    return s_calibrateAllowed;
}

CUICEbyControl::CUICEbyControl() : m_selector(new UIF::CUIFDefaultValueModel())
{
    m_selector->setMaximum(1.0f);
}

void CUICEbyControl::terminate()
{
    UICI::IUIThing::terminate();
    delete this;
}

} // namespace UICEby
