// A presentation model that shows one fixed text (copied or borrowed). Window thread only.
#pragma once

#include "ui_framework/UIF/CUIFPresentationModel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"

namespace UIF
{

class CUIFSimpleTextPresentationModel : public CUIFPresentationModel
{
public:
    CUIFSimpleTextPresentationModel(const char* text, bool copy);

    IUIFTextProvider* getTextProvider() override { return m_textProvider.get(); }

private:
    TUIFRef<CUIFSimpleTextProvider> m_textProvider;
};

} // namespace UIF
