/*
 * Holds a shown flag and a pointer to the owner, which it uses but never deletes; every build
 * posts a redraw, while a close posts one only after a build.
 */
#include "ui_app/UICKR7/CUIWinSubAppScreen.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICI/IUISubApp.h"

namespace UICKR7
{

CUIWinSubAppScreen::CUIWinSubAppScreen(UICI::IUISubApp* owner) : m_owner(owner)
{
    TCSI_ASSERT(owner != nullptr);
}

void CUIWinSubAppScreen::build(PegThing*)
{
    m_shown = true;
    postRedraw();
}

void CUIWinSubAppScreen::close()
{
    if (!m_shown)
        return;
    m_shown = false;
    postRedraw();
}

UICI::CUIParamAdapter* CUIWinSubAppScreen::getParameter(int id)
{
    // Looked up through the owner on each call, so the owner has to outlive this window.
    return m_owner->getParameters()->getParamAdapter(id);
}

void CUIWinSubAppScreen::postRedraw()
{
    PegMessageQueue* queue = UIF::getMessageQueue();
    PegPresentationManager* manager = UIF::getPresentationManager();
    if (queue != nullptr && manager != nullptr)
        queue->push(PegMessage(PegMsg::Draw, manager));
}

} // namespace UICKR7
