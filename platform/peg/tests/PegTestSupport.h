// Small fixtures of the GUI kit's tests: a thing that records its messages, and a kit set up
// over a plain 16-bit screen of its own (screen, queue and presentation manager published).
#pragma once

#include "platform/peg/L16Screen.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegThing.h"

#include <memory>
#include <vector>

class RecordingThing : public PegThing
{
public:
    explicit RecordingThing(const PegRect& rect, uint16_t id = 0) : PegThing(rect, id) {}
    int message(const PegMessage& msg) override
    {
        got.push_back(msg);
        return PegThing::message(msg);
    }
    std::vector<uint16_t> types() const
    {
        std::vector<uint16_t> t;
        for (const PegMessage& m : got)
            t.push_back(m.type);
        return t;
    }
    std::vector<PegMessage> got;
};

// A thing that counts its deletion.
class CountedThing : public PegThing
{
public:
    CountedThing(const PegRect& rect, int& deleted) : PegThing(rect), m_deleted(deleted) {}
    ~CountedThing() override { ++m_deleted; }

private:
    int& m_deleted;
};

struct PegKit
{
    explicit PegKit(int width = 320, int height = 240)
        : screen(PegRect(0, 0, width - 1, height - 1)),
          pm(std::make_unique<PegPresentationManager>(PegRect(0, 0, width - 1, height - 1)))
    {
        PegThing::setScreen(&screen);
        PegThing::setMessageQueue(&queue);
        PegThing::setPresentation(pm.get());
    }
    ~PegKit()
    {
        pm.reset();
        PegThing::setScreen(nullptr);
        PegThing::setMessageQueue(nullptr);
        PegThing::setPresentation(nullptr);
    }
    // Hands every queued message to the presentation manager.
    void run()
    {
        PegMessage msg;
        while (queue.pop(msg))
            pm->dispatch(msg);
    }

    L16Screen screen;
    PegMessageQueue queue;
    std::unique_ptr<PegPresentationManager> pm;
};

inline PegMessage pointer(uint16_t type, int x, int y)
{
    PegMessage m(type);
    m.setPoint({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    return m;
}
