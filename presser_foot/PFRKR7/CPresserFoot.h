// The recognition's memory of the foot applied before the last change, and the mask that follows
// every change: while the mask runs (MaskedOpticTime ms after the change), a return to the
// remembered foot's code brings that foot back instead of counting as a new foot. A light in the
// sensor that flickers while a foot is being changed then does not load sets at random.
//
// Lives on the recognition's thread (its one-shot timer belongs to the thread that makes it).
#pragma once

#include "presser_foot/PFRKR7/CPresserFootInfo.h"
#include "runtime/MSGI/CMsgTimer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PFRKR7
{

class CPresserFoot : public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    // The mask expired: true until the first change of a run.
    CPresserFoot();

    // Starts the mask afresh (a running one is cancelled first).
    void startMask();
    static bool isMaskExpired() { return s_maskExpired; }

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;

    // The configuration attribute "MaskedOpticTime", in ms.
    uint32_t MaskedOpticTime = 0;
    std::vector<std::string> mySavedPossibleNames;
    CPresserFootInfo mySavedFoot;

private:
    // Class-wide as the sensing values are; only the recognition's thread touches it.
    static bool s_maskExpired;
};

} // namespace PFRKR7
