// The condition manager's requests: check a named condition set once, check it and keep
// watching it for a requester, or let a requester go. One check object per set name, made at
// the first request for it and kept for the handler's life; each owns one sensor per item of
// its configured set (a set the configuration does not name has none and always holds) and
// publishes every outcome as CMsgCCVConditionSetResult and the user's cancel of an item as
// CMsgCCVConditionSetUserCancelled.
//
// Requesters are components, not threads: the one a request names (getRequester), so two
// components on one thread count as two; a request that names none speaks for its sender's
// thread. Everything runs on the CCV thread, where the handler must be made.
#pragma once

#include "machine_control/CCV/CConditionItemStateSensor.h"
#include "machine_control/CCV/CConditionSensorCB.h"
#include "machine_control/CCVI/CMsgCCVCheckAndAssertConditionSet.h"
#include "machine_control/CCVI/CMsgCCVCheckConditionSet.h"
#include "machine_control/CCVI/CMsgCCVConditionSetResult.h"
#include "machine_control/CCVI/CMsgCCVConditionSetUserCancelled.h"
#include "machine_control/CCVI/CMsgCCVIgnoreConditionSet.h"

#include <memory>
#include <string>
#include <vector>

namespace CCV
{

class CConditionSetDescriptorList;

class CCCVMsgHandler
{
public:
    class CCheckConditionSet : public CConditionSensorCB
    {
    public:
        // The sensors of the configured set's items; none for a set not configured.
        CCheckConditionSet(std::string name, CConditionSetDescriptorList& configuration);
        ~CCheckConditionSet() override;

        void check();
        void checkAndAssert(const void* requester);
        void ignore(const void* requester);
        bool isFulfilled() const;
        void setSensorsActive(bool active);

        const std::string& getName() const { return m_name; }
        size_t getRequesterCount() const { return m_requesters.size(); }
        size_t getSensorCount() const { return m_sensors.size(); }

        void onUserCancelled() override;
        void onFulfilled() override;
        void onViolated() override;

    private:
        std::vector<const void*> m_requesters;
        std::string m_name;
        bool m_cancelReported = false;
        std::vector<std::unique_ptr<CConditionItemStateSensor>> m_sensors;
        CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultSender m_result;
        CCVI::CMsgCCVConditionSetUserCancelled::CMsgCCVConditionSetUserCancelledSender m_cancel;
    };

    explicit CCCVMsgHandler(CConditionSetDescriptorList& configuration);
    ~CCCVMsgHandler();
    CCCVMsgHandler(const CCCVMsgHandler&) = delete;
    CCCVMsgHandler& operator=(const CCCVMsgHandler&) = delete;

    // The check object of that name, or null.
    CCheckConditionSet* findConditionSet(const std::string& name) const;

    void onMessage(const CCVI::CMsgCCVCheckConditionSet& message);
    void onMessage(const CCVI::CMsgCCVCheckAndAssertConditionSet& message);
    void onMessage(const CCVI::CMsgCCVIgnoreConditionSet& message);

private:
    template <class Msg> class TReceiver;

    CCheckConditionSet& obtain(const std::string& name);

    CConditionSetDescriptorList& m_configuration;
    std::vector<std::unique_ptr<CCheckConditionSet>> m_checks;
    std::vector<std::unique_ptr<MSGI::IMsgReceiver>> m_receivers;
};

} // namespace CCV
