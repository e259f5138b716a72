// A bus client that listens from its start until its owner prepares the termination, and ends
// at the owner's terminate event; the framework then deletes it. The input clients of the
// simulator panel (key input control, manual increment encoders) are made so:
//
//     ROOT
//       rootState
//         Listening      entry: register at the bus (priority 1), subscribe the ids
//                        evDispatchMsg: the typed handle operation
//                        PrepareEvent: unregister from the bus --> uninitialized
//           initialized
//         uninitialized  TerminateEvent: terminate
//
// Any other event is ignored in every state: a terminate event in Listening or a prepare event
// in uninitialized does nothing. Everything runs on the client's thread; the owner posts the
// two events from its own.
#pragma once

#include "runtime/MSBI/CMsgBusClient.h"

#include <initializer_list>
#include <vector>

namespace MSBI
{

template <class PrepareEvent, class TerminateEvent>
class TTerminableBusClient : public CMsgBusClient
{
protected:
    TTerminableBusClient(OMThread* thread, std::initializer_list<int> busIds)
        : CMsgBusClient(thread, COwnChart{}), m_busIds(busIds)
    {
        OMOrState& rootState = root().orState("rootState");
        OMOrState& listening = rootState.orState("Listening");
        listening.leaf("initialized");
        OMLeafState& uninitialized = rootState.leaf("uninitialized");

        listening.onEntry([this] {
            registerAtMsgBus(1);
            for (int id : m_busIds)
                setSubscription(id, true);
        });
        takeDispatches(listening);
        listening.on<PrepareEvent>(uninitialized, [this] { unregisterFromMsgBus(); });
        uninitialized.on<TerminateEvent>([this] { terminate(); });
    }

private:
    const std::vector<int> m_busIds;
};

} // namespace MSBI
