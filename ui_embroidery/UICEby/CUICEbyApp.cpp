#include "ui_embroidery/UICEby/CUICEbyApp.h"

#include "ui_embroidery/UICEby/CUIActionEbyCalibrate.h"
#include "ui_embroidery/UICEby/CUIActionEbySelectHoop.h"
#include "ui_embroidery/UICEby/CUICEbyControl.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_utilities/UICI/CUIThingContainer.h"

namespace UICEby
{

CUICEbyApp::CUICEbyApp(OMThread* thread) : UICUtil::CUISubAppLogic(thread) {}

CUICEbyApp::~CUICEbyApp() = default;

template <class A> void CUICEbyApp::makeAction(UIF::TUIFRef<A>& slot)
{
    slot = new A(m_control);
    getContainer()->add(slot.get());
}

bool CUICEbyApp::createThings()
{
    if (!UICUtil::CUISubAppLogic::createThings())
        return false;
    // Without a thread of its own: the sub-application's thread reaches it as its child.
    m_modelHoop = new CUICEbyModelHoop();
    getContainer()->add(m_modelHoop.get());
    m_control = new CUICEbyControl(getCombinedDesign(), m_modelHoop.get());
    getContainer()->add(m_control);
    std::apply([this](auto&... slot) { (makeAction(slot), ...); }, m_actions);
    m_calibrate = new CUIActionEbyCalibrate();
    m_selectHoop = new CUIActionEbySelectHoop(this);
    return true;
}

CUICEbyModelHoop* CUICEbyApp::getModelHoop() const
{
    return m_modelHoop.get();
}

CUIActionEbyCalibrate* CUICEbyApp::getActionCalibrate() const
{
    return m_calibrate.get();
}

CUIActionEbySelectHoop* CUICEbyApp::getActionSelectHoop() const
{
    return m_selectHoop.get();
}

} // namespace UICEby
