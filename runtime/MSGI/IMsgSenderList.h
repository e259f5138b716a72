// The senders of one message channel, in registration order without duplicates. Guarded by the
// owning channel's mutex.
#pragma once

#include <cstddef>
#include <vector>

namespace MSGI
{

class IMsgSender;

class IMsgSenderList
{
public:
    IMsgSenderList() = default;
    virtual ~IMsgSenderList() = default;
    IMsgSenderList(const IMsgSenderList&) = delete;
    IMsgSenderList& operator=(const IMsgSenderList&) = delete;

    void insert(IMsgSender* sender);
    void remove(IMsgSender* sender);
    std::size_t size() const { return m_senders.size(); }
    bool contains(const IMsgSender* sender) const;

private:
    std::vector<IMsgSender*> m_senders;
};

} // namespace MSGI
