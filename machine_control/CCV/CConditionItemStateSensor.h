// Watches one condition item for a check object: turns the reported states into fulfilled or
// violated, reports violations to the user interface, turns the user's confirmation of an item
// that needed it into a fulfilled state, and passes the user's cancel on.
//
// A sensor is active between start and stop (as its check object decides); only then does it
// hear state changes, count its item as observed (once, however often it is started) and hold
// its set back. In sewing mode the feed-dog and presser-foot items count only while their
// monitor parameter is on. Confirmations and cancels are heard for the sensor's whole life.
// Lives on the CCV thread, where it must be made.
#pragma once

#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "machine_control/CCVI/CMsgCCVConditionItemUserCancelled.h"
#include "machine_control/CCVI/CMsgCCVConditionItemUserConfirmed.h"
#include "machine_control/CCVI/CMsgCCVConditionItemViolated.h"
#include "machine_control/CCVI/ECCVConditionItem.h"

#include <memory>

namespace CCV
{

class CConditionSensorCB;

class CConditionItemStateSensor
{
public:
    explicit CConditionItemStateSensor(CCVI::ECCVConditionItem item);
    ~CConditionItemStateSensor();
    CConditionItemStateSensor(const CConditionItemStateSensor&) = delete;
    CConditionItemStateSensor& operator=(const CConditionItemStateSensor&) = delete;

    void setCallback(CConditionSensorCB* callback) { m_callback = callback; }
    // Starting an active sensor reports again what a start reports.
    void start();
    void stop();
    bool isActive() const { return m_active; }
    bool isRelevant() const;
    bool isFulfilled() const;
    CCVI::ECCVConditionItem getItem() const { return m_item; }

    void onMessage(const CCVI::CMsgCCVConditionItemStateChanged& message);
    void onMessage(const CCVI::CMsgCCVConditionItemUserConfirmed& message);
    void onMessage(const CCVI::CMsgCCVConditionItemUserCancelled& message);

private:
    template <class Msg> class TReceiver;

    const CCVI::ECCVConditionItem m_item;
    bool m_active = false;
    CConditionSensorCB* m_callback = nullptr;
    std::unique_ptr<MSGI::IMsgReceiver> m_states;
    std::unique_ptr<MSGI::IMsgReceiver> m_confirmations;
    std::unique_ptr<MSGI::IMsgReceiver> m_cancels;
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender m_stateSender;
    CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender m_violationSender;
};

} // namespace CCV
