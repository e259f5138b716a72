// The logic base of the embroidery windows: what they bind of the embroidery sub-application
// (its hoop model and its hoop calibration) and the sub-application's parameter cache for their
// widgets. Window thread.
#pragma once

#include "ui_utilities/UICI/IUIWinAdapter.h"

namespace UICEby
{

class CUICEbyApp;
class CUICEbyModelHoop;
class CUIActionEbyCalibrate;

class CUICEbyWinMain : public UICI::IUIWinAdapter
{
public:
    // A null owner is a broken invariant.
    explicit CUICEbyWinMain(CUICEbyApp* owner);

    void close() override = 0;
    // The adapter of the id from the sub-application's parameter cache.
    UICI::CUIParamAdapter* getParameter(int id) override;

    CUICEbyModelHoop* getModelHoop() const;
    CUIActionEbyCalibrate* getActionCalibrate() const;
    CUICEbyApp* getOwner() const { return m_owner; }

private:
    CUICEbyApp* m_owner;
};

} // namespace UICEby
