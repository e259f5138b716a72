// The change notification: announces the current state of one parameter. Delivered per key to
// the subscribed receivers; every delivery also fills the process-wide cache of the last
// published parameter per id, which any code reads without subscribing. The cache has a mutex
// of its own, taken inside the channel's mutex during delivery and alone by getLastParameter.
//
// The cache also keeps which ids the running machine asks for: an id a receiver subscribed to
// on its own, or whose last parameter was read. An id asked for that nothing ever published
// has no owner: the whole-machine check lists those (getUnpublishedWantedIds).
#pragma once

#include "parameters/PARI/TParameterMessage.h"

#include <vector>

namespace PARI
{

class CMsgPARParameterChanged : public TParameterMessage<CMsgPARParameterChanged>
{
    MSGI_MESSAGE_BASE(CMsgPARParameterChanged, 256)

public:
    // A state whose last value is kept: never dropped for a full queue.
    bool keepsState() const override { return true; }
    // One state per parameter.
    int64_t getStateKey() const override
    {
        return getParameter().isNull() ? -1 : getParameter()->getId();
    }
    using TParameterMessage::TParameterMessage;

    // A copy of the cache slot of the id; empty when nothing was delivered for it since start.
    // The id counts as asked for.
    static CParameterPtr getLastParameter(int id);
    // The same for a reader that goes through every key (the parameter list, the trace
    // snapshot): the id does not count as asked for.
    static CParameterPtr browseLastParameter(int id);
    // Empties every slot and forgets what was asked for, as at start: the machine's teardown
    // forgets what it published, and tests that need a machine where nothing was published
    // call it too.
    static void forgetLastParameters();
    // The ids asked for since start for which nothing was delivered, ascending.
    static std::vector<int> getUnpublishedWantedIds();

    class CMsgPARParameterChangedReceiver : public Receiver
    {
    };

    class CMsgPARParameterChangedSender : public Sender
    {
    public:
        // Notifications do not ask whether anyone took them.
        void send(const CParameterPtr& parameter) { static_cast<void>(Sender::send(parameter)); }
        void sendSet(const IParameterSet& set) { static_cast<void>(Sender::sendSet(set)); }
        void sendRwSet(CRwParamSet& set) { static_cast<void>(Sender::sendRwSet(set)); }
    };

private:
    friend class TParameterMessage<CMsgPARParameterChanged>;
    static void noteSubscribed(int id);
    void beforeDelivery(const CParameterPtr& parameter);
    void appendTraceDetails(std::string& line, const CParameterPtr& parameter) const;
};

} // namespace PARI
