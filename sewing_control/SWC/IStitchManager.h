// What the combination suppliers and the element-tree editors see of the stitch manager: the
// end of editing, the facade, a fresh connecting stitch and the hand-over of an edited
// combination. Implemented by the stitch manager; tests hand in their own.
//
// Sewing controller thread.
#pragma once

#include "pattern_model/USP/AElement.h"

namespace SWC
{

class CSewingController;

class IStitchManager
{
public:
    virtual ~IStitchManager() = default;

    virtual void quitEditing() = 0;
    // The controller facade; null until the mode changer has set it.
    virtual CSewingController* getSewingController() = 0;
    // A copy of the utility connecting stitch, ready to be inserted into a combination.
    virtual void createConnectingStitch(USP::AElementPtr& out) = 0;
    // Hands an edited combination to the facade; the default only lets go of it.
    virtual bool setCombination(USP::AElementPtr combination, CSewingController* controller)
    {
        (void)controller;
        combination = USP::AElementPtr();
        return false;
    }
};

} // namespace SWC
