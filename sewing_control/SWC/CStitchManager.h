// The stitch manager: the source of the combination the sewing controller sews, in single or
// combination mode, and of the utility patterns. This is the least the facade calls: it stays
// in single mode with an empty supply and records each call in the call log
// ("StitchManager.<operation>").
//
// Runs on the sewing controller thread.
#pragma once

#include "parameters/PARI/CParameter.h"

namespace SWC
{

class ISewingController;

class CStitchManager
{
public:
    virtual ~CStitchManager() = default;

    virtual bool isCombinationMode() const { return m_combinationMode; }
    // Whether the current supplier holds no combination.
    virtual bool isEmpty() const { return true; }
    virtual void switchToCombinationMode(ISewingController* controller);
    virtual void switchToSingleMode(ISewingController* controller);
    // The start of sewing (posted to the manager's statechart).
    virtual void startSewing(int value);
    // Back to editing unless a request is queued.
    virtual void requestEditing();
    virtual void changePatternOffset(PARI::CParameterPtr parameter);
    virtual void rewind(int pattern, int segment, int action);

private:
    bool m_combinationMode = false;
};

} // namespace SWC
