// The logic half of the welcome window: the application status the welcome screen shows and
// the welcome text, each as a model, and the start action. The status only moves forward out
// of the debug state: once the welcome text was the debug word (status 4), the status never
// returns to 0 or 1. The layout half derives from it and closes its window. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"

namespace UICI
{
class IUIAction;
}

namespace UICUtil
{

class CUIActionEnterInitialMode;

class IUIWinWelcome : public UICI::IUIWinAdapter
{
public:
    static constexpr int kMaxTextLength = 99;
    static constexpr int kDebugStatus = 4;

    // The status as a value from 0 to 4 (a null window is a broken invariant).
    class CModelAppStatus : public UIF::CUIFValueModel
    {
    public:
        explicit CModelAppStatus(IUIWinWelcome* window);
        float getMaximum() override { return 4.0f; }
        float getMinimum() override { return 0.0f; }
        float getValue() override;

    private:
        IUIWinWelcome* m_window;
    };

    // Makes the start action (its things created) and the two models.
    IUIWinWelcome();
    // Terminates the start action and releases the models.
    ~IUIWinWelcome() override;

    // Stores a new status and tells the status model's observers; an equal status, and 0 or 1
    // after the debug state, change nothing.
    void setAppStatus(int status);
    // Copies at most 99 characters (null keeps the text); the debug word sets status 4. The
    // text model's observers are told in every case.
    void setWelcomeText(const char* text);

    int getAppStatus() const { return m_appStatus; }
    const char* getWelcomeText() const { return m_welcomeText; }
    UIF::CUIFValueModel* getAppStatusModel() const { return m_statusModel.get(); }
    UIF::CUIFPresentationModel* getWelcomeTextModel() const { return m_textModel.get(); }
    UICI::IUIAction* getEnterInitialModeAction() const;

private:
    int m_appStatus = 0;
    char m_welcomeText[kMaxTextLength + 1] = {};
    CUIActionEnterInitialMode* m_enterInitialModeAction;
    UIF::TUIFRef<CModelAppStatus> m_statusModel;
    UIF::TUIFRef<UIF::CUIFSimpleTextPresentationModel> m_textModel;
};

} // namespace UICUtil
