// The OK and Cancel buttons of a production test that waits for the user's answer: two models
// that show or hide the buttons by the last test state (MsgSrcResponse) and two actions that
// send the user's answer as the typed message CMsgSRCTestUserConfirmed (0 OK, 1 Cancelled),
// only while the last system mode is in the Service or ProductionTest run mode.
//
// The factory is a reactive bus handler on the window thread; its four objects are made when its
// things are created, each holding one reference from the factory, and released when its things
// terminate. The senders belong to the thread that creates the things (the window thread).
#pragma once

#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"
#include "ui_framework/UIF/CUIFPresentationModel.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"

#include <cstdint>

namespace UICSrc
{

class CUICSrcPTUserConfirmationFactory : public UICI::IUIReactiveAndMsgHandler
{
public:
    // The last test state; notifies only when it changes.
    class CUICSrcModelPTUserConfirmation : public UIF::CUIFPresentationModel
    {
    public:
        void setState(int32_t state);
        int32_t getState() const { return m_state; }

    private:
        int32_t m_state = 0;
    };

    // Visible only for a passed test.
    class CUICSrcModelPTUserOKConfirmation : public CUICSrcModelPTUserConfirmation
    {
    public:
        bool isVisible() override { return getState() == 3; }
    };

    // Hidden while the test runs or steps.
    class CUICSrcModelPTUserCancelConfirmation : public CUICSrcModelPTUserConfirmation
    {
    public:
        bool isVisible() override { return getState() != 1 && getState() != 2; }
    };

    // Sends the confirmation when the last run mode is Service or ProductionTest.
    class CUICSrcActionPTUserConfirmation : public UICI::IUIAction
    {
    public:
        explicit CUICSrcActionPTUserConfirmation(int32_t confirmation)
            : m_confirmation(confirmation)
        {
        }
        void doExecute(int argument) override;

    private:
        int32_t m_confirmation;
        SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender m_sender;
    };

    class CUICSrcActionPTUserOKConfirmation : public CUICSrcActionPTUserConfirmation
    {
    public:
        CUICSrcActionPTUserOKConfirmation() : CUICSrcActionPTUserConfirmation(0) {}
    };

    class CUICSrcActionPTUserCancelConfirmation : public CUICSrcActionPTUserConfirmation
    {
    public:
        CUICSrcActionPTUserCancelConfirmation() : CUICSrcActionPTUserConfirmation(1) {}
    };

    CUICSrcPTUserConfirmationFactory();
    ~CUICSrcPTUserConfirmationFactory() override;

    // Null before the things are created and after they terminated.
    UICI::IUIAction* getActionPTUserCancelConfirmation() const { return m_cancelAction; }
    UICI::IUIAction* getActionPTUserOKConfirmation() const { return m_okAction; }
    UIF::CUIFPresentationModel* getModelPTUserCancelConfirmation() const { return m_cancelModel; }
    UIF::CUIFPresentationModel* getModelPTUserOKConfirmation() const { return m_okModel; }

    // Both models back to 0.
    void reset();

    bool createThings() override;
    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void terminateThings() override;

    const char* getName() const override { return "CUICSrcPTUserConfirmationFactory"; }
    void handle(MSBI::CMsgSrcResponse& message) override;

private:
    void releaseAll();

    CUICSrcModelPTUserOKConfirmation* m_okModel = nullptr;
    CUICSrcModelPTUserCancelConfirmation* m_cancelModel = nullptr;
    CUICSrcActionPTUserOKConfirmation* m_okAction = nullptr;
    CUICSrcActionPTUserCancelConfirmation* m_cancelAction = nullptr;
};

} // namespace UICSrc
