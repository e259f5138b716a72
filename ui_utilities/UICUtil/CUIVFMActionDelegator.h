// Binds user-interface actions to the virtual functions of the machine's keys. Each binding is
// an action delegator that registers callback adapters for its function ids with the object's
// own key-code handler and runs its action when a function is called. A single-shot binding
// runs once per press; a repeating binding runs at the press and then, on the object's 100 ms
// timer, every period until its release function comes. Bindings can be switched inactive as a
// group while their owner is not on screen; deactivating the owner removes them all.
//
// Besides the list of bindings, each function id may have a stack of bindings: the top one is
// in force and the ones below are inactive; push and pop actions let a page bind a key while it
// is shown and give the key back when it goes (pop deletes the top binding and makes the one
// below active again).
//
// Everything runs on the owner's thread (the window thread): the key-code handler is put on
// it, the timer delivers there and the actions run there. The handler is made once the thread
// is known and lives until terminateThings.
#pragma once

#include "machine_control/VFM/IVirtualFunctionCB.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIReactive.h"

#include <map>
#include <memory>
#include <vector>

namespace VFM
{
class CKeyCodeHandler;
}

namespace UICUtil
{

class CUIVFMActionDelegator : public UICI::IUIReactive, public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr unsigned kTickMs = 100;

    class CActionDelegator;

    // One function id of one binding, registered with the handler for the adapter's life.
    class CVirtualFunctionAdapter : public VFM::IVirtualFunctionCB
    {
    public:
        // A null handler or delegator is a broken invariant.
        CVirtualFunctionAdapter(VFM::CKeyCodeHandler* handler, CActionDelegator* delegator,
                                int functionId);
        ~CVirtualFunctionAdapter() override;
        CVirtualFunctionAdapter(const CVirtualFunctionAdapter&) = delete;
        CVirtualFunctionAdapter& operator=(const CVirtualFunctionAdapter&) = delete;

        void onVirtualFunctionCalled() override;
        int getFunctionState() const override { return m_functionState; }
        void setFunctionState(int state) override { m_functionState = state; }

    private:
        int m_functionState = 0;
        int m_functionId;
        CActionDelegator* m_delegator;
        VFM::CKeyCodeHandler* m_handler;
    };

    // One binding: a press function and, when repeating, a release function and a period.
    class CActionDelegator
    {
    public:
        // Single-shot. A null handler or action is a broken invariant.
        CActionDelegator(VFM::CKeyCodeHandler* handler, int functionId, UICI::IUIAction* action);
        // Repeating; a period of 0 is a broken invariant too.
        CActionDelegator(VFM::CKeyCodeHandler* handler, int functionId, int releaseId,
                         unsigned periodMs, UICI::IUIAction* action);
        virtual ~CActionDelegator();
        CActionDelegator(const CActionDelegator&) = delete;
        CActionDelegator& operator=(const CActionDelegator&) = delete;

        // A registered function was called: the release stops a repetition (active or not);
        // a press of an active binding runs the action (and starts the repetition).
        void onVirtualFunction(int functionId);
        // The timer advanced by elapsedMs: a repetition that is due runs the action.
        void onTick(unsigned elapsedMs);

        void setActive(bool active) { m_active = active; }
        bool isActive() const { return m_active; }
        int getFunctionId() const { return m_functionId; }
        bool isRepeating() const { return m_periodMs != 0; }
        UICI::IUIAction* getAction() const { return m_action.get(); }

    private:
        void run();

        bool m_active = true;
        unsigned m_periodMs = 0;
        unsigned m_remainingMs = 0;
        int m_functionId;
        int m_releaseId = -1;
        std::vector<std::unique_ptr<CVirtualFunctionAdapter>> m_adapters;
        UIF::TUIFRef<UICI::IUIAction> m_action;
    };

    // The pushed bindings of one function id; only the top one is in force.
    class CActionDelegatorStack
    {
    public:
        // A null handler is a broken invariant.
        CActionDelegatorStack(VFM::CKeyCodeHandler* handler, int functionId);
        virtual ~CActionDelegatorStack() = default;

        // The top becomes inactive; the new binding is pushed active.
        void push(std::unique_ptr<CActionDelegator> delegator);
        // Deletes the top binding and makes the one below active; nothing when empty.
        void pop();
        void setActive(bool active);
        CActionDelegator* top() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
        std::size_t size() const { return m_stack.size(); }
        VFM::CKeyCodeHandler* getHandler() const { return m_handler; }

    private:
        std::vector<std::unique_ptr<CActionDelegator>> m_stack;
        int m_functionId;
        VFM::CKeyCodeHandler* m_handler;
    };

    // Actions made by the object for pages: each holds its bound action with one reference.
    class CActionPushAction : public UICI::IUIAction
    {
    public:
        // A null owner or action is a broken invariant.
        CActionPushAction(CUIVFMActionDelegator* owner, int functionId, UICI::IUIAction* action);
        void doExecute(int argument) override;

    private:
        CUIVFMActionDelegator* m_owner;
        int m_functionId;
        UIF::TUIFRef<UICI::IUIAction> m_action;
    };

    class CActionPushRepeatableAction : public UICI::IUIAction
    {
    public:
        CActionPushRepeatableAction(CUIVFMActionDelegator* owner, int functionId, int releaseId,
                                    unsigned periodMs, UICI::IUIAction* action);
        void doExecute(int argument) override;

    private:
        CUIVFMActionDelegator* m_owner;
        int m_functionId;
        int m_releaseId;
        unsigned m_periodMs;
        UIF::TUIFRef<UICI::IUIAction> m_action;
    };

    class CActionPopAction : public UICI::IUIAction
    {
    public:
        CActionPopAction(CUIVFMActionDelegator* owner, int functionId);
        void doExecute(int argument) override;

    private:
        CUIVFMActionDelegator* m_owner;
        int m_functionId;
    };

    // On the thread (null allowed until setThread); constructed on the thread its timer and
    // handler are to use.
    explicit CUIVFMActionDelegator(OMThread* thread);
    ~CUIVFMActionDelegator() override;

    // Bindings; without a handler (before createThings) they are broken invariants.
    void addAction(int functionId, UICI::IUIAction* action);
    void addRepeatableAction(int functionId, int releaseId, unsigned periodMs,
                             UICI::IUIAction* action);
    // Deletes every listed binding of the press function; nothing when there is none.
    void removeAction(int functionId);
    // Every listed binding and the top binding of every stack.
    void setActive(bool active);
    void pushAction(int functionId, UICI::IUIAction* action);
    void pushRepeatableAction(int functionId, int releaseId, unsigned periodMs,
                              UICI::IUIAction* action);
    void popAction(int functionId);

    // New actions without a reference; the caller takes them over.
    UICI::IUIAction* createPushAction(int functionId, UICI::IUIAction* action);
    UICI::IUIAction* createPushRepeatableAction(int functionId, int releaseId, unsigned periodMs,
                                                UICI::IUIAction* action);
    UICI::IUIAction* createPopAction(int functionId);

    // Makes the key-code handler when the thread is known; else setThread makes it.
    bool createThings() override;
    bool setThread(OMThread* thread) override;
    bool resolveRelations() override { return true; }
    // The 100 ms timer runs from activation to deactivation; deactivation removes every binding.
    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void terminateThings() override;

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;

    VFM::CKeyCodeHandler* getKeyCodeHandler() const { return m_handler.get(); }
    std::size_t getBindingCount() const { return m_delegators.size(); }
    // The actions of the listed bindings of the press function, in the order bound.
    std::vector<UICI::IUIAction*> getActions(int functionId) const;

private:
    CActionDelegatorStack& stackOf(int functionId);
    void removeAllBindings();

    std::vector<std::unique_ptr<CActionDelegator>> m_delegators;
    std::map<int, std::unique_ptr<CActionDelegatorStack>> m_stacks;
    std::unique_ptr<VFM::CKeyCodeHandler> m_handler;
};

} // namespace UICUtil
