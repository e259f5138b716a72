// The logic of the application's help window as the context-help dialog sees it: the widget
// it shows, the page model (the page's name as text and its picture) and the shown model,
// whose value goes to 1 whenever a page is asked for, which the help window observes. Window
// thread only.
#pragma once

#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"

namespace UIF
{

class CUIFWidget;

class IUIFWinContextHelp
{
public:
    // The page asked for: its name as a text, its picture by that name.
    class CModelHelp : public CUIFDefaultPresentationModel
    {
    public:
        ~CModelHelp() override;
        // A new provider of a copy of the page name while a page is set, else none.
        IUIFTextProvider* getTextProvider() override;
        // Made on the first request for the page name then set, and kept.
        IUIFBitmapProvider* getBitmapProvider() override;
        // Not copied; observers are not told.
        void setPage(const char* page) { m_page = page; }
        const char* getPage() const { return m_page; }

    private:
        const char* m_page = nullptr;
        CUIFLoadableBitmapProvider* m_bitmapProvider = nullptr;
    };

    IUIFWinContextHelp();
    virtual ~IUIFWinContextHelp();
    IUIFWinContextHelp(const IUIFWinContextHelp&) = delete;
    IUIFWinContextHelp& operator=(const IUIFWinContextHelp&) = delete;

    // The help window's widget.
    virtual CUIFWidget* getWidget() = 0;

    CModelHelp* getModelHelp() const { return m_help.get(); }
    CUIFDefaultValueModel* getModelShown() const { return m_shown.get(); }
    // Sets the page (not copied) and the shown model's value to 1.
    void showHelp(const char* page);

private:
    TUIFRef<CModelHelp> m_help;
    TUIFRef<CUIFDefaultValueModel> m_shown;
};

} // namespace UIF
