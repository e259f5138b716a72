// The context help's action and its window's set-up around the built table: the page's knob
// mappings and its history keys.
#include "ui_app/UICKR7/CUIActionContextHelp.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFContextHelpDialog.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

namespace UICKR7
{

namespace
{
// Rows of the table the set-up refers to.
constexpr int kPreviousRow = 10;
constexpr int kNextRow = 11;
constexpr int kPageRow = 13;
constexpr int16_t kKnob1 = 1;
constexpr int16_t kKnob2 = 2;
} // namespace

CUIActionContextHelp::CWinContextHelp::CWinContextHelp(CMIEMapAction* encoderMap)
    : m_encoderMap(encoderMap)
{
    TCSI_ASSERT(encoderMap != nullptr);
    m_root = CWindowBuilder::build(layout(), *this);
    const std::vector<UIF::CUIFWidget*> widgets = CWindowDump::widgets(m_root);
    m_page = dynamic_cast<UIF::CUIFHTMLPanel*>(widgets.at(kPageRow - 1));
    TCSI_ASSERT(m_page != nullptr);
    UIF::CUIFValueModel* scroll = m_page->getScrollModel();
    m_page->addShowAction(encoderMap->pushValueAction(kKnob1, scroll, 0.0f, kKnob1Step));
    m_page->addShowAction(encoderMap->pushValueAction(kKnob2, scroll, 0.0f, kKnob2Step));
    m_page->addHideAction(encoderMap->popAction(kKnob1));
    m_page->addHideAction(encoderMap->popAction(kKnob2));
    m_page->setHistoryBackItem(widgets.at(kPreviousRow - 1));
    m_page->setHistoryForwardItem(widgets.at(kNextRow - 1));
}

CUIActionContextHelp::CWinContextHelp::~CWinContextHelp() = default;

void CUIActionContextHelp::CWinContextHelp::close()
{
    if (m_root == nullptr)
        return;
    m_root->postDestroy();
    m_root = nullptr;
}

CUIActionContextHelp::CUIActionContextHelp(CMIEMapAction* encoderMap) : m_encoderMap(encoderMap)
{
    TCSI_ASSERT(encoderMap != nullptr);
}

void CUIActionContextHelp::doExecute(int)
{
    auto* window = new CWinContextHelp(m_encoderMap);
    auto* dialog = new UIF::CUIFContextHelpDialog(window);
    // A second dialog deletes itself with its window when one is open.
    (void)dialog->open(UICUtil::getWindowRoot());
}

} // namespace UICKR7
