// A statechart event: a 16-bit id plus whatever a derived class carries.
//
// Events are made with new, handed to OMReactive::send and owned by the framework from then on:
// after the event has been taken (or refused, or dropped because its receiver ended or was
// deleted) the framework deletes it, which runs the destructor and so releases what the event
// carries. An event class that comes from a pool declares its own class-level operator new and
// operator delete; the virtual destructor makes the framework's delete reach them. An event that
// lives elsewhere (a member of its receiver, posted again and again) clears deleteAfterConsume
// and is never deleted by the framework. Any thread.
#pragma once

#include <cstdint>

class OMEvent
{
public:
    explicit OMEvent(uint16_t id = 0) : m_id(id) {}
    virtual ~OMEvent() = default;
    OMEvent(const OMEvent&) = delete;
    OMEvent& operator=(const OMEvent&) = delete;

    uint16_t getId() const { return m_id; }
    void setId(uint16_t id) { m_id = id; }

    // True when the event answers to the id; a derived event may also answer to its base's id.
    virtual bool isTypeOf(uint16_t id) const { return id == m_id; }

    bool isDeleteAfterConsume() const { return m_deleteAfterConsume; }
    void setDeleteAfterConsume(bool on) { m_deleteAfterConsume = on; }

    // True for the framework's timeout events (OMTimeout).
    bool isTimeoutEvent() const { return m_kind == Kind::Timeout; }

    // Ids at and above this value belong to the framework (timeouts, internal events).
    static constexpr uint16_t FirstFrameworkId = 0xFFF0;
    static constexpr uint16_t TimeoutId = 0xFFFE;
    static constexpr uint16_t EndBehaviorId = 0xFFFD;

    // Gives an event back after it was taken, refused or dropped: deletes it unless it is not to
    // be deleted after consumption; a timeout returns to the framework's timeout table.
    static void dispose(OMEvent* event);

protected:
    enum class Kind : uint8_t
    {
        Plain,
        Timeout
    };
    OMEvent(uint16_t id, Kind kind) : m_id(id), m_kind(kind) {}

private:
    uint16_t m_id;
    Kind m_kind = Kind::Plain;
    bool m_deleteAfterConsume = true;
};

// Convenience base of an event class with a fixed id: `struct evStart : OMEventOf<2601> {};`
// gives `evStart::Id`, which OMState::on<evStart> uses to pick the event.
template <uint16_t ID> class OMEventOf : public OMEvent
{
public:
    static constexpr uint16_t Id = ID;
    OMEventOf() : OMEvent(ID) {}
};
