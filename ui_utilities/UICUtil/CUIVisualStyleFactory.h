// The looks of the user interface's widgets: two style sheets built once, "0" (plain looks with
// solid colours) and "1" (looks for widgets over a wallpaper: washed fills, light frames, the
// wallpaper tiled behind card decks and panels), and the wallpaper chosen by the GUI style
// parameter TAV_GUI_STYLE among the previews "<name>_.png" of "ui_wallpapers.zip". The preview
// <name>_.png selects the wallpaper <name>.gif, else <name>.png; when one loads, sheet "1" is
// installed, otherwise the wallpaper is emptied and sheet "0" is installed. Every change of the
// parameter applies the style again and asks the window thread to redraw everything.
//
// CModelStyles is the list of wallpapers for the setup screen; choosing one only asks for the
// parameter change, and the looks follow when the change is published.
//
// Window thread: the factory is made there, its receiver delivers there, and the sheet it
// installs is read by the widgets drawn there.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_framework/UIF/CUIFStyleSheet.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"
#include "ui_utilities/UICUtil/CUIModelFileContainer.h"

#include <map>
#include <memory>
#include <string>

namespace UICUtil
{

class CUIVisualStyleFactory : public UICI::IUIWinAdapter,
                              public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    static const std::string WALLPAPER_ARCHIVE;
    static constexpr const char* PREVIEW_PATTERN = "*_.png";

    class CModelStyles : public CUIModelFileContainer,
                         public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
    {
    public:
        CModelStyles();
        // TAV_GUI_STYLE as published; -1 when it has no value.
        float getValue() override;
        // Asks for TAV_GUI_STYLE = the value truncated.
        void setValue(float value) override;
        void receive(const PARI::CMsgPARParameterChanged& message) override;
    };

    // Builds both sheets and an empty wallpaper; installs nothing until TAV_GUI_STYLE is
    // published.
    CUIVisualStyleFactory();
    // Uninstalls the global sheet before the sheets go.
    ~CUIVisualStyleFactory() override;

    // The factory is no window: closing it is a broken invariant.
    void close() override;
    void receive(const PARI::CMsgPARParameterChanged& message) override;

    UIF::CUIFStyleSheet* findSheet(const std::string& name) const;
    UIF::CUIFStreamedBitmapProvider* getWallpaper() const { return m_wallpaper.get(); }

private:
    void buildSheets();
    // True when the wallpaper of the current style loaded.
    bool loadWallpaper();
    void applyStyle();

    std::map<std::string, std::unique_ptr<UIF::CUIFStyleSheet>> m_sheets;
    UIF::TUIFRef<UIF::CUIFStreamedBitmapProvider> m_wallpaper;
};

} // namespace UICUtil
