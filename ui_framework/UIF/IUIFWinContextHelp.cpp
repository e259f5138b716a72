// The help window logic's models.
#include "ui_framework/UIF/IUIFWinContextHelp.h"

#include "ui_framework/UIF/CUIFSimpleTextProvider.h"

namespace UIF
{

IUIFWinContextHelp::CModelHelp::~CModelHelp()
{
    if (m_bitmapProvider)
        m_bitmapProvider->release();
}

IUIFTextProvider* IUIFWinContextHelp::CModelHelp::getTextProvider()
{
    return m_page ? new CUIFSimpleTextProvider(m_page, true) : nullptr;
}

IUIFBitmapProvider* IUIFWinContextHelp::CModelHelp::getBitmapProvider()
{
    if (!m_bitmapProvider)
    {
        m_bitmapProvider = new CUIFLoadableBitmapProvider(m_page ? m_page : "", nullptr);
        m_bitmapProvider->addRef();
    }
    return m_bitmapProvider;
}

IUIFWinContextHelp::IUIFWinContextHelp()
    : m_help(new CModelHelp), m_shown(new CUIFDefaultValueModel)
{
}

IUIFWinContextHelp::~IUIFWinContextHelp() = default;

void IUIFWinContextHelp::showHelp(const char* page)
{
    m_help->setPage(page);
    m_shown->setValue(1.0f);
}

} // namespace UIF
