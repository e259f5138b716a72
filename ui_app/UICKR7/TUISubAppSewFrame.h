// What the sewing and the stitch-regulator frames share over the sewing logic: their window, the
// increment and decrement actions of the needle offset (SEW_OFFSET_X by ±0.2) bound to the
// repeating keys, and the knobs and keys switched off while setup is open over them. Window
// thread.
#pragma once

#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/TUISubAppFrame.h"
#include "ui_subapps/UICSew/CUIActionSewBus.h"
#include "ui_subapps/UICSew/CUIActionSewShowFabrisor.h"
#include "ui_subapps/UICSew/CUICSewApp.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_utilities/UICUtil/CUIActionIncrementParameter.h"

namespace UICKR7
{

template <class Window> class TUISubAppSewFrame : public TUISubAppFrame<UICSew::CUICSewApp>
{
public:
    // The repeating keys' period in milliseconds, as the delegator takes it.
    static constexpr unsigned kRepeatMs = 300;

    // The logic first; when it is made: the window, the encoders and the two actions, then the
    // children.
    bool createThings() override
    {
        if (!UICSew::CUICSewApp::createThings())
            return false;
        m_window = new Window(this);
        createEncoders();
        m_increment = new UICUtil::CUIActionIncrementParameter(PARI::SEW_OFFSET_X, 0.2f);
        getContainer()->add(m_increment);
        m_decrement = new UICUtil::CUIActionIncrementParameter(PARI::SEW_OFFSET_X, -0.2f);
        getContainer()->add(m_decrement);
        return getContainer()->createThings();
    }
    void terminateThings() override
    {
        delete m_window;
        m_window = nullptr;
        UICSew::CUICSewApp::terminateThings();
    }
    void suspend() override
    {
        UICSew::CUICSewApp::suspend();
        setInputsEnabled(false);
    }
    void resume() override
    {
        UICSew::CUICSewApp::resume();
        setInputsEnabled(true);
    }

    Window* getWindow() const { return m_window; }
    UICI::IUIAction* getIncrementAction() const { return m_increment; }
    UICI::IUIAction* getDecrementAction() const { return m_decrement; }

protected:
    explicit TUISubAppSewFrame(OMThread* thread) : TUISubAppFrame<UICSew::CUICSewApp>(thread) {}

    // Keys 6 and 8 step the offset down while held, 7 and 9 up.
    void bindRepeatingKeys()
    {
        getVFMActionDelegator()->addRepeatableAction(6, 8, kRepeatMs, m_decrement);
        getVFMActionDelegator()->addRepeatableAction(7, 9, kRepeatMs, m_increment);
    }
    UICI::IUIAction* categoryAction(int category)
    {
        return getControl()->createSelectStitchCategoryAction(category);
    }

    Window* m_window = nullptr;

private:
    UICUtil::CUIActionIncrementParameter* m_increment = nullptr;
    UICUtil::CUIActionIncrementParameter* m_decrement = nullptr;
};

} // namespace UICKR7
