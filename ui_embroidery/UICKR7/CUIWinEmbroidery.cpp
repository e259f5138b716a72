/*
 * The window owns its panel through m_root, and whether that is set decides what build and close
 * do. Redraws are posted to the message queue, so the drawing comes later and not inside the call.
 */
#include "ui_embroidery/UICKR7/CUIWinEmbroidery.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "ui_app/UICKR7/CWindowTree.h"
#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFTextDescriptor.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_framework/UIF/UIFFonts.h"
#include "ui_framework/UIF/UIFKit.h"

namespace UICKR7
{

namespace
{
void postRedraw()
{
    PegMessageQueue* queue = UIF::getMessageQueue();
    PegPresentationManager* manager = UIF::getPresentationManager();
    if (queue != nullptr && manager != nullptr)
        queue->push(PegMessage(PegMsg::Draw, manager));
}
} // namespace

CUIWinEmbroidery::CUIWinEmbroidery(UICEby::CUICEbyApp* owner) : UICEby::CUICEbyWinMain(owner) {}

CUIWinEmbroidery::~CUIWinEmbroidery()
{
    // In a destructor this call reaches this class's own close, not an override further down.
    close();
}

void CUIWinEmbroidery::build(PegThing* parent)
{
    if (m_root != nullptr)
    {
        postRedraw();
        return;
    }
    auto* root = new UIF::CUIFPanel(0, 0, 320, 234);
    root->setStyleClass("default");
    UIF::CUIFVisualAspect* aspect = root->getVisualAspect(UIF::eVisualNormal);
    aspect->getKind() = UIF::eAspectFill;
    // Opaque, in the wallpaper's yellow: the welcome window's wait page lies below, and its
    // hourglass would show through the text.
    aspect->getFillColor().setRGB565(0xFFE0);
    UIF::CUIFColor red;
    red.setRGB(255, 0, 0);
    UIF::TUIFRef<UIF::IUIFTextProvider> text(new UIF::CUIFSimpleTextProvider(kText, false));
    aspect->getFixedText()->setText(text.get(), UIF::CUIFPlacement{1, 0, 1, 0, true}, red,
                                    UIF::getFont(3));
    m_root = root;
    // With a null parent the panel is still made and counts as shown, but hangs nowhere; close
    // then skips the removal and deletes it.
    if (parent != nullptr)
        CWindowTree::addBelowDialogs(parent, root);
}

void CUIWinEmbroidery::close()
{
    if (m_root == nullptr)
        return;
    // Cleared before the panel is removed and deleted, so isShown is already false meanwhile and
    // no pointer to a deleted panel stays behind.
    UIF::CUIFWidget* root = std::exchange(m_root, nullptr);
    if (PegThing* parent = root->getParent())
        parent->remove(root);
    delete root;
    postRedraw();
}

} // namespace UICKR7
