// What the stitch-command generators tell the coordinate distributor: an inserted stitch
// sequence has run out, back-stepping has started, regular sewing has resumed. The distributor
// implements it and hands itself to each generator right after it takes the singleton. Called
// on the sewing controller thread.
#pragma once

namespace SWC
{

class CSwcCoordDistributorCB
{
public:
    virtual ~CSwcCoordDistributorCB() = default;

    // The tie-up or add-on sequence is exhausted (or the add-on supplier got a new list).
    virtual void onSequenceFinished() = 0;
    virtual void onBackSteppingStarted() = 0;
    virtual void onRegularSewingResumed() = 0;
};

} // namespace SWC
