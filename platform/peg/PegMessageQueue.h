// The message queue of the embedded GUI stand-in and its timer list.
//
// On its own the queue keeps its messages in a list of its own (tests, tools). The window
// thread serves it instead: it installs a Server, and push, pop, fold and purge then go to the
// server, which keeps the messages among the thread's events and makes pop wait. The timer
// list always stays here: timerTick() advances every timer by one tick (50 ms on the host) and
// folds message 31 (parameter: the timer id) for each timer that runs out, so a slow consumer
// never sees a timer's messages pile up. Window thread only.
#pragma once

#include "platform/peg/PegMessage.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class PegMessageQueue
{
public:
    class Server
    {
    public:
        virtual ~Server() = default;
        virtual void push(const PegMessage& msg) = 0;
        // Waits for the next message; false when none can come any more.
        virtual bool pop(PegMessage& out) = 0;
        virtual void fold(const PegMessage& msg) = 0;
        virtual void purge(const PegThing* target) = 0;
    };

    PegMessageQueue() = default;
    virtual ~PegMessageQueue() = default;
    PegMessageQueue(const PegMessageQueue&) = delete;
    PegMessageQueue& operator=(const PegMessageQueue&) = delete;

    // Serves the queue from elsewhere (null: the queue's own list again).
    void setServer(Server* server) { m_server = server; }
    Server* getServer() const { return m_server; }

    void push(const PegMessage& msg);
    // The next message; on its own list false when the list is empty.
    bool pop(PegMessage& out);
    // Overwrites the first queued message of the same type, target and parameter, else pushes.
    void fold(const PegMessage& msg);
    // Drops every queued message addressed to the thing.
    void purge(const PegThing* target);

    void setTimer(PegThing* owner, uint16_t id, int32_t ticks, int32_t reset);
    // One timer of the owner, or all of them with id 0.
    void killTimer(const PegThing* owner, uint16_t id);
    void timerTick();

    // Own list only.
    size_t size() const { return m_messages.size(); }
    size_t highWaterMark() const { return m_highWater; }
    size_t timerCount() const { return m_timers.size(); }

private:
    struct Timer
    {
        PegThing* owner;
        uint16_t id;
        int32_t count;
        int32_t reset;
    };

    Server* m_server = nullptr;
    std::deque<PegMessage> m_messages;
    size_t m_highWater = 0;
    std::vector<Timer> m_timers;
};
