/*
 * Carries out the calls of the embroidery window base that are not plain inline getters, each by
 * way of the sub-application pointer that the constructor asserts.
 */
#include "ui_embroidery/UICEby/CUICEbyWinMain.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/CUICEbyControl.h"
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

UICUtil::CUIModelText* CUICEbyWinMain::getModelDesignNumber() const
{
    CUICEbyControl* control = m_owner->getControl();
    // The control is looked up anew on each call, so a null answer holds for that call only.
    return control != nullptr ? control->getModelNumberText() : nullptr;
}

CUIActionEbyTransformDesign* CUICEbyWinMain::createActionTransformDesign(int kind)
{
    return m_owner->createTransformDesignAction(kind);
}

} // namespace UICEby
