// A fixed text: either a copy it owns (an empty or null text gives none) or the caller's own
// text, borrowed, which must outlive the provider. Window thread only.
#pragma once

#include "ui_framework/UIF/IUIFTextProvider.h"

namespace UIF
{

class CUIFSimpleTextProvider : public IUIFTextProvider
{
public:
    CUIFSimpleTextProvider(const char* text, bool copy);
    ~CUIFSimpleTextProvider() override;

    const char* getText() override { return m_text; }

private:
    const char* m_text = nullptr;
    bool m_owned = false;
};

} // namespace UIF
