// The list of machine conditions that stand in the user's way: presser foot up, thread missing,
// feed dog raised ... The condition owners report a violated item with
// CCVI::CMsgCCVConditionItemViolated and every change of an item's state with
// CCVI::CMsgCCVConditionItemStateChanged; an item is listed from its violation until it is
// reported fulfilled, and at most once. A violation of an item whose last reported state is
// fulfilled (or that was never reported) is stale and lists nothing. A thread break or run-out
// (bus exceptions 19 and 20) lists the thread items, the other thread only while its monitor
// (89 lower, 90 upper) is published on.
//
// The user answers for all listed items at once: OK tells the owners of the items that need a
// confirmation (the list stays until they report the items fulfilled), cancel tells every owner
// and empties the list. Cancelling "FeedDogRaised" also asks for SEW_FEED_DOG_MONITOR_IS_ON off
// until the next combination is loaded (bus message 33), which asks for it on again, once.
//
// As a value model its items are the conditions, numbered from 1 in arrival order: minimum 1,
// maximum the number of conditions. Its statechart is that of a reactive bus handler, so the
// bus messages reach it only while it is ready; the condition messages reach it from its
// construction on. Window thread (the receivers and the sender bind to the thread that makes
// it and move with setThread). The model is reference counted; its last release ends its
// statechart, which deletes it on its thread.
#pragma once

#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "machine_control/CCVI/CMsgCCVConditionItemUserCancelled.h"
#include "machine_control/CCVI/CMsgCCVConditionItemUserConfirmed.h"
#include "machine_control/CCVI/CMsgCCVConditionItemViolated.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "runtime/MSBI/CMsgException.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"

#include <cstddef>
#include <string>
#include <vector>

namespace UICUtil
{

class CUIModelViolatedConditions
    : public UICI::IUIReactiveAndMsgHandler,
      public UIF::CUIFValueModel,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
      public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver,
      public CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedSender,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver,
      public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender
{
public:
    // One listed item: its number as value, its name (at most NAME_LIMIT characters) as text.
    class CCondition : public UIF::CUIFValueModel
    {
    public:
        explicit CCondition(int item);

        int getConditionItem() const { return m_item; }
        const std::string& getConditionName() const { return m_name; }
        float getValue() override { return static_cast<float>(m_item); }
        // Made on first request.
        UIF::IUIFTextProvider* getTextProvider() override;
        // The item's last reported flag; false while never reported.
        bool needsUserConfirmation() const;

    private:
        int m_item;
        std::string m_name;
        UIF::TUIFRef<UIF::CUIFSimpleTextProvider> m_text;
    };

    // 1 while a listed condition needs the user's confirmation, else 0; enabled while 1. The
    // window's OK key binds to it.
    class CModelNeedsUserConfirmation : public UIF::CUIFValueModel
    {
    public:
        // A null owner is a broken invariant.
        explicit CModelNeedsUserConfirmation(CUIModelViolatedConditions* owner);
        float getMinimum() override { return 0.0f; }
        float getMaximum() override { return 1.0f; }
        float getValue() override;
        bool isEnabled() override { return getValue() == 1.0f; }

    private:
        CUIModelViolatedConditions* m_owner;
    };

    // confirmOK of the model; the argument is ignored.
    class CActionConfirmOK : public UICI::IUIAction
    {
    public:
        // A null model is a broken invariant.
        explicit CActionConfirmOK(CUIModelViolatedConditions* model);
        void doExecute(int argument) override;

    private:
        CUIModelViolatedConditions* m_model;
    };

    // cancel of the model; the argument is ignored.
    class CActionConfirmCancel : public UICI::IUIAction
    {
    public:
        // A null model is a broken invariant.
        explicit CActionConfirmCancel(CUIModelViolatedConditions* model);
        void doExecute(int argument) override;

    private:
        CUIModelViolatedConditions* m_model;
    };

    static constexpr std::size_t NAME_LIMIT = 99;

    explicit CUIModelViolatedConditions(OMThread* thread);
    ~CUIModelViolatedConditions() override;

    const char* getName() const override { return "CUIModelViolatedConditions"; }

    // Subscribes to the exception and the new-combination messages; the handle goes at once.
    // The subscriptions stay after deactivate.
    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void startThings() override {}
    void terminateThings() override {}
    // One reference on the value model; the two actions and the confirmation model.
    bool createThings() override;
    // The reactive's thread, the receivers' and the senders' move together.
    bool setThread(OMThread* thread) override;
    // The actions and the confirmation model go, the list is cleared, and the reference of
    // createThings goes.
    void terminate() override;

    using CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver::receive;
    using CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver::receive;
    void receive(const CCVI::CMsgCCVConditionItemViolated& message) override;
    void receive(const CCVI::CMsgCCVConditionItemStateChanged& message) override;
    void handle(MSBI::CMsgException& message) override;
    void handle(MSBI::CMsgSewLoadNewCombination& message) override;

    // Lists the item unless it is listed; the observers are told either way.
    void addCondition(int item);
    // Takes the item off the list when it is listed; the observers are told either way.
    void removeCondition(int item);
    // A confirmation for each listed item that needs one, in list order; the list stays.
    void confirmOK();
    // A cancel for each listed item in list order, the feed-dog monitor off when
    // "FeedDogRaised" was among them, then the list is cleared.
    void cancel();
    // Releases every condition and tells the observers.
    void clearAll();

    CActionConfirmOK* getOKAction() const { return m_ok.get(); }
    CActionConfirmCancel* getCancelAction() const { return m_cancel.get(); }
    CModelNeedsUserConfirmation* getNeedsUserConfirmationModel() const
    {
        return m_needsConfirmation.get();
    }
    bool isFeedDogMonitorOff() const { return m_feedDogMonitorOff; }

    float getMinimum() override { return 1.0f; }
    float getMaximum() override { return static_cast<float>(m_conditions.size()); }
    // The condition at position trunc(value), counting from 1; none outside the list.
    UIF::CUIFPresentationModel* getItem(float value) override;
    std::size_t getConditionCount() const { return m_conditions.size(); }
    // True when a listed condition needs the user's confirmation.
    bool anyNeedsUserConfirmation() const;

protected:
    // The last reference ends the statechart (or deletes a model that never ran one).
    void destroy() override;

private:
    // The first listed condition of the item, or the end.
    std::vector<CCondition*>::iterator find(int item);
    // The confirmation model, then this model.
    void notifyBoth();
    void releaseConditions();

    bool m_feedDogMonitorOff = false;
    UIF::TUIFRef<CActionConfirmCancel> m_cancel;
    UIF::TUIFRef<CActionConfirmOK> m_ok;
    std::vector<CCondition*> m_conditions;
    UIF::TUIFRef<CModelNeedsUserConfirmation> m_needsConfirmation;
    bool m_created = false;
};

} // namespace UICUtil
