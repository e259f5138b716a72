// The state of the running service test as a value model that a screen widget shows: the test
// state (0 not yet started, 1 running, 2 stepping, 3 passed, 4 failed) arrives as the bus message
// MsgSrcResponse and becomes the value; the model is highlighted while the test runs or steps.
// The three derived models change only how they read and what setting them sends: the start-step
// model (Start button), the start-stop model (Start/Stop toggle) and the step model. Setting
// their value posts MsgSrcCommand on the bus; the new state shows once the response comes back.
//
// The model is a reactive bus handler on the window thread (its owner's container gives it the
// thread): responses are handled only in ready. Its thing part holds one reference to the value
// model part for as long as it lives; when the last reference goes, the reactive terminates
// itself and the framework deletes it on its thread. Response values outside 0 to 4 are kept as
// they are and read as a test that does not run.
#pragma once

#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"

#include <cstdint>

namespace UICSrc
{

class CUICSrcModelState : public UICI::IUIReactiveAndMsgHandler, public UIF::CUIFValueModel
{
public:
    CUICSrcModelState();
    ~CUICSrcModelState() override;

    // State 0, observers notified (also when it was 0 already).
    void reset();

    // IUIReactive: activate subscribes MsgSrcResponse; both complete the handle at once.
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void activate(UICI::CUIConfirmationPtr handle) override;
    void startThings() override {}
    void terminateThings() override {}
    // The thing part holds a reference to the value model part from createThings to terminate.
    bool createThings() override;
    void terminate() override;
    // The last reference of the value model part ends the reactive instead of deleting it.
    void destroy() override;

    const char* getName() const override { return "CUICSrcModelState"; }
    void handle(MSBI::CMsgSrcResponse& message) override;

    float getMinimum() override { return 0; }
    float getMaximum() override { return 4; }
    float getValue() override { return static_cast<float>(m_testState); }
    bool isHighlighted() override { return isRunning(); }

    int32_t getTestState() const { return m_testState; }

protected:
    // Running or stepping.
    bool isRunning() const { return m_testState == 1 || m_testState == 2; }
    // Posts MsgSrcCommand with the command; nothing without a bus.
    static void postCommand(int32_t command);

private:
    int32_t m_testState = 0;
};

class CUICSrcModelStartStep : public CUICSrcModelState
{
public:
    const char* getName() const override { return "CUICSrcModelStartStep"; }
    float getMaximum() override { return 2; }
    float getValue() override { return isRunning() ? static_cast<float>(getTestState()) : 0; }
    // eStep while the test runs or steps, else eStart; the value is not looked at.
    void setValue(float value) override;
};

class CUICSrcModelStartStop : public CUICSrcModelState
{
public:
    const char* getName() const override { return "CUICSrcModelStartStop"; }
    float getMaximum() override { return 1; }
    float getValue() override { return isRunning() ? 1 : 0; }
    // eStart for a value other than 0, eStop for 0, whatever the state.
    void setValue(float value) override;
};

class CUICSrcModelStep : public CUICSrcModelState
{
public:
    const char* getName() const override { return "CUICSrcModelStep"; }
    float getMaximum() override { return 1; }
    float getValue() override { return isRunning() ? 1 : 0; }
    // Always eStep; the value is not looked at.
    void setValue(float value) override;
};

} // namespace UICSrc
