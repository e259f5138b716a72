#include "ui_embroidery/UICEby/CUICEbyWinMain.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/CUICEbyApp.h"
#include "ui_utilities/UICI/CUIParameters.h"

namespace UICEby
{

CUICEbyWinMain::CUICEbyWinMain(CUICEbyApp* owner) : m_owner(owner)
{
    TCSI_ASSERT(owner != nullptr);
}

UICI::CUIParamAdapter* CUICEbyWinMain::getParameter(int id)
{
    return m_owner->getParameters()->getParamAdapter(id);
}

CUICEbyModelHoop* CUICEbyWinMain::getModelHoop() const
{
    return m_owner->getModelHoop();
}

CUIActionEbyCalibrate* CUICEbyWinMain::getActionCalibrate() const
{
    return m_owner->getActionCalibrate();
}

} // namespace UICEby
