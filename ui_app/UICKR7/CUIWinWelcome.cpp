/*
 * Builds the welcome tree once, hangs it under the caller's parent and takes it down again. The
 * root pointer is the only state: build does nothing while it is set, and close, which the
 * destructor also runs, clears it so that a later build starts anew.
 */
#include "ui_app/UICKR7/CUIWinWelcome.h"

#include "platform/peg/PegThing.h"
#include "ui_app/UICKR7/CUIWinSubAppScreen.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_framework/UIF/CUIFWidget.h"

namespace UICKR7
{

const char* const CUIWinWelcome::DEACTIVATION_SCRIPT =
    "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"2\">"
    "<Element TYPE=\"CCmdPARChangeParameter\"><ParamName>\"TAV_WELCOME_TEXT\"</ParamName>"
    "<ParamValue TYPE=\"VARIANT\"><VARIANT_TYPE>4</VARIANT_TYPE><VARIANT_VALUE>\"\"</VARIANT_VALUE>"
    "</ParamValue></Element>"
    "<Element TYPE=\"CCmdMsg\"><Message TYPE = \"CMsgPARSaveParameterSettings\"></Message>"
    "</Element></Commands></CCmdComposite></OBJECT>";

CUIWinWelcome::~CUIWinWelcome()
{
    close();
}

void CUIWinWelcome::build(PegThing* parent)
{
    if (m_root != nullptr)
        return;
    m_root = CWindowBuilder::build(layout(), *this);
    if (parent != nullptr)
        parent->add(m_root);
}

void CUIWinWelcome::close()
{
    if (m_root == nullptr)
        return;
    // Detached first, or the parent would keep a pointer to the deleted tree.
    if (PegThing* parent = m_root->getParent())
        parent->remove(m_root);
    delete m_root;
    m_root = nullptr;
    CUIWinSubAppScreen::postRedraw();
}

} // namespace UICKR7
