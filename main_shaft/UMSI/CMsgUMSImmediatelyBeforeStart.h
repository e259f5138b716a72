// The start handshake: the drive announces that it is about to start, and every active
// receiver must acknowledge before CMsgUMSImmediatelyBeforeStartOk tells the drive it may go.
//
// Receivers start inactive (off the channel); activate puts one on the channel and gives it an
// entry in the handshake manager, deactivate takes both back. Each delivery of the message
// first begins a cycle: all entries become pending, or, with none, the Ok is sent at once.
// acknowledge clears the receiver's entry and sends the Ok when no entry is pending any more.
// A receiver destroyed while active loses its entry, and the Ok follows when it was the last
// pending one. The manager's entries are guarded by the channel's mutex, which is held while
// the Ok is sent (lock order: this channel, then the Ok's).
#pragma once

#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStartOk.h"
#include "runtime/MSGI/TMessage.h"

#include <vector>

namespace UMSI
{

class CMsgUMSImmediatelyBeforeStart : public MSGI::TMessage<CMsgUMSImmediatelyBeforeStart>
{
    MSGI_MESSAGE_BASE(CMsgUMSImmediatelyBeforeStart, 8)

public:
    CMsgUMSImmediatelyBeforeStart() = default;

    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    using CMsgUMSImmediatelyBeforeStartSender = MSGI::TMsgSender<CMsgUMSImmediatelyBeforeStart>;

    class CMsgUMSImmediatelyBeforeStartReceiver
        : public MSGI::TMsgReceiver<CMsgUMSImmediatelyBeforeStart>
    {
    public:
        ~CMsgUMSImmediatelyBeforeStartReceiver() override;

        void activate();
        void deactivate();
        void acknowledge();

    protected:
        CMsgUMSImmediatelyBeforeStartReceiver();
    };

    class CImmediatelyBeforeStartManager
        : public CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkSender
    {
    public:
        static CImmediatelyBeforeStartManager& getInstance();

        void registerReceiver(const void* identity);
        // True when the entry was pending and no other entry is.
        bool unregisterReceiver(const void* identity);
        void beginCycle();
        void acknowledge(const void* identity);

        int getEntryCount();
        int getPendingCount();

    private:
        struct CEntry
        {
            const void* identity;
            bool pending;
        };
        bool anyPending() const;

        std::vector<CEntry> m_entries;
    };
};

} // namespace UMSI
