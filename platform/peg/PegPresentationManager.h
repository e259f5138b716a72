// The presentation manager of the embedded GUI stand-in: the root of the thing tree, the size
// of the screen, and the loop that takes messages from the queue and hands each to its thing.
//
// Pointer messages (move, down, up) go to the thing that holds the pointer capture, else to the
// lowest visible thing under the point, which passes what it does not take on to its parent
// (PegThing::message); messages without a target go to the thing with the input focus, else to
// the manager itself. The manager deletes a destroyed thing when the destroy message (3) for it
// arrives, and its loop ends on a close message (21) addressed to it. Window thread only.
#pragma once

#include "platform/peg/PegThing.h"

#include <vector>

class PegPresentationManager : public PegThing
{
public:
    explicit PegPresentationManager(const PegRect& rect);
    ~PegPresentationManager() override;

    int message(const PegMessage& msg) override;
    // Fills the background and draws the children.
    void draw() override;

    // Runs until the manager gets a close message or the queue can deliver no more; returns
    // the close message's parameter (0 when the queue ran dry).
    int execute();
    // A close message has reached the manager: the kit is ending, and modal runs end with it.
    bool isClosed() const { return m_closed; }
    // Hands one message to its thing (routing as above).
    void dispatch(const PegMessage& msg);

    // Pointer capture nests: each capture needs one release.
    void capturePointer(PegThing* what);
    void releasePointer(PegThing* what);
    PegThing* getPointerOwner() const;

    void setInput(PegThing* what) { m_input = what; }
    PegThing* getInput() const { return m_input; }

    void setBackground(uint16_t color) { m_background = color; }
    uint16_t getBackground() const { return m_background; }

    // Drops every reference to a thing that leaves the tree (capture, input focus).
    void forget(const PegThing* what);

private:
    std::vector<PegThing*> m_capture;
    PegThing* m_input = nullptr;
    uint16_t m_background = 0;
    bool m_closed = false;
    int m_result = 0;
};
