/*
 * Turns the layout table into a widget tree and runs it in a dialog, with m_root marking that it
 * is built.
 */
#include "ui_embroidery/UICKR7/CUIWinEmbroiderySelectHoop.h"

#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFWidget.h"

namespace UICKR7
{

CUIWinEmbroiderySelectHoop::CUIWinEmbroiderySelectHoop(UICEby::CUICEbyApp* owner)
    : UICEby::CUICEbyWinMain(owner)
{
}

CUIWinEmbroiderySelectHoop::~CUIWinEmbroiderySelectHoop() = default;

void CUIWinEmbroiderySelectHoop::build(PegThing* parent)
{
    if (m_root != nullptr)
        return;
    m_root = CWindowBuilder::build(layout(), *this);
    auto* dialog = new UIF::CUIFDialog(m_root);
    // m_root is set before this call, so a close that comes while execute still runs finds the
    // root.
    dialog->execute(parent);
}

void CUIWinEmbroiderySelectHoop::close()
{
    if (m_root == nullptr)
        return;
    m_root->postDestroy();
    m_root = nullptr;
}

} // namespace UICKR7
