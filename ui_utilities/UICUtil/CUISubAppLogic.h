// What the logic of every sub-application has (sewing, setup, service, embroidery): the encoder
// map that the screen's knobs are hooked into, the key-function delegator that binds the
// machine's keys to actions, and the run-mode action factory of its mode buttons. createThings
// makes the three and adds them to the children, which the owner then creates, initialises and
// terminates as its own; they end with the children. The run-mode factory comes from
// createModeFactory, and a sub-application whose logic cannot be made (no factory) answers
// false. Activation and deactivation of the logic itself set only its active flag: the owner
// hands the handle to the children. Window thread.
#pragma once

#include "ui_utilities/UICI/IUISubApp.h"
#include "ui_utilities/UICUtil/CUIActionInvokeSYMModeFactory.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

namespace UICUtil
{

class CUIVFMActionDelegator;

class CUISubAppLogic : public UICI::IUISubApp
{
public:
    explicit CUISubAppLogic(OMThread* thread);

    // Makes the map, the delegator and the run-mode factory and adds them to the children;
    // false (nothing added) when there is no factory.
    bool createThings() override;
    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;

    CUIManualIncrementEncoder::CMIEMapAction* getMIEMapAction() const { return m_encoderMap; }
    CUIVFMActionDelegator* getVFMActionDelegator() const { return m_delegator; }
    CUIActionInvokeSYMModeFactory* getSYMModeFactory() const { return m_modeFactory; }
    bool isActive() const { return m_active; }

protected:
    // A new factory; the logic takes it over.
    virtual CUIActionInvokeSYMModeFactory* createModeFactory();

    // For a logic that adds its members in an order of its own: makeCommonThings makes the three
    // without adding them (false, nothing made, when there is no factory); each add puts one
    // into the children.
    bool makeCommonThings();
    void addMIEMapAction();
    void addVFMActionDelegator();
    void addSYMModeFactory();

private:
    CUIManualIncrementEncoder::CMIEMapAction* m_encoderMap = nullptr;
    CUIVFMActionDelegator* m_delegator = nullptr;
    CUIActionInvokeSYMModeFactory* m_modeFactory = nullptr;
    bool m_active = false;
};

} // namespace UICUtil
