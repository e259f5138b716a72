// The change notification: announces the current state of one parameter. Delivered per key to
// the subscribed receivers; every delivery also fills the process-wide cache of the last
// published parameter per id, which any code reads without subscribing. The cache has a mutex
// of its own, taken inside the channel's mutex during delivery and alone by getLastParameter.
#pragma once

#include "parameters/PARI/TParameterMessage.h"

namespace PARI
{

class CMsgPARParameterChanged : public TParameterMessage<CMsgPARParameterChanged>
{
    MSGI_MESSAGE_BASE(CMsgPARParameterChanged, 256)

public:
    using TParameterMessage::TParameterMessage;

    // A copy of the cache slot of the id; empty when nothing was delivered for it since start.
    static CParameterPtr getLastParameter(int id);
    // Empties every slot, as at start: the machine's teardown forgets what it published, and
    // tests that need a machine where nothing was published call it too.
    static void forgetLastParameters();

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
    void beforeDelivery(const CParameterPtr& parameter);
    void appendTraceDetails(std::string& line, const CParameterPtr& parameter) const;
};

} // namespace PARI
