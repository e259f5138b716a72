// The logic half of a window: what its widgets bind to. It gives the window a close action that
// widgets can run (made with the adapter, alive while the adapter or a widget holds it) and a
// parameter cache, made on first use, from which widgets take the value models of the public
// parameters they show. A window whose widgets are to share the adapters of another cache (its
// sub-application's, a model's) overrides getParameter and asks that cache.
//
// It also makes the visibility model of the debug facilities: widgets given it are shown only
// while the welcome text is the debug word. Window thread.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "ui_framework/UIF/CUIFPresentationModel.h"
#include "ui_framework/UIF/IUIFActionCB.h"

namespace UICI
{

class CUIParamAdapter;
class CUIParameters;

class IUIWinAdapter
{
public:
    // Runs its adapter's close. The adapter holds no reference from it; the adapter's
    // destructor unbinds it, and an unbound close action does nothing.
    class CUIActionClose : public UIF::IUIFActionCB
    {
    public:
        // A null adapter is a broken invariant.
        explicit CUIActionClose(IUIWinAdapter* adapter);
        void execute(UIF::CUIFWidget* source) override;

    private:
        friend class IUIWinAdapter;
        IUIWinAdapter* m_adapter;
    };

    // Visible only while the last published TAV_WELCOME_TEXT is the debug word; tells its
    // observers of every change of that parameter, so that the widget asks again. Its receiver
    // delivers on the thread that made it.
    class CUIModelDebugFacilityVisible
        : public UIF::CUIFPresentationModel,
          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
    {
    public:
        CUIModelDebugFacilityVisible();
        bool isVisible() override;
        void receive(const PARI::CMsgPARParameterChanged& message) override;
    };

    // Makes the close action and holds one reference on it; no parameter cache yet.
    IUIWinAdapter();
    // Releases the close action and deletes the parameter cache, which detaches its adapters.
    virtual ~IUIWinAdapter();
    IUIWinAdapter(const IUIWinAdapter&) = delete;
    IUIWinAdapter& operator=(const IUIWinAdapter&) = delete;

    virtual void close() = 0;
    // The adapter of the id from getParameters(); never null.
    virtual CUIParamAdapter* getParameter(int id);

    // A caller that keeps the action takes its own reference.
    UIF::IUIFActionCB* getCloseAction() const { return m_closeAction; }
    // The window's cache, made on the first call.
    CUIParameters* getParameters();
    // A new model on every call, with no reference taken: the widget that gets it takes the
    // first.
    static UIF::CUIFPresentationModel* createModelDebugFacilityVisible();

    // Whether the cache was made (a window that never asked for a parameter has none).
    bool hasParameters() const { return m_parameters != nullptr; }

private:
    CUIActionClose* m_closeAction;
    CUIParameters* m_parameters = nullptr;
};

} // namespace UICI
