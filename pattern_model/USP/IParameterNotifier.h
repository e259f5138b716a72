// The owner of an element tree (the stitch processor): elements publish changed ranges and
// values of their control links and state outputs through it. With all three indices negative
// the processor takes the parameter as the new state of its own link of that id; with element
// indices the change is applied to that element's link. Elements store the owner through
// setOwner and never own it.
#pragma once

#include "parameters/PARI/CParameter.h"

namespace USP
{

class IParameterNotifier
{
public:
    virtual ~IParameterNotifier() = default;

    virtual void changeControlLinkRange(const PARI::CParameterPtr& parameter, bool notifyObservers,
                                        bool notifyLink, int patternIndex, int segmentIndex,
                                        int actionIndex) = 0;
    // False when the processor did not take the value.
    virtual bool changeControlLinkValue(const PARI::CParameterPtr& parameter, bool notifyObservers,
                                        bool notifyLink, int patternIndex, int segmentIndex,
                                        int actionIndex) = 0;
    virtual void changeStateOutputRange(const PARI::CParameterPtr& parameter, bool notifyObservers,
                                        bool notifyLink, int patternIndex, int segmentIndex,
                                        int actionIndex) = 0;
    virtual void changeStateOutputValue(const PARI::CParameterPtr& parameter, bool notifyObservers,
                                        bool notifyLink, int patternIndex, int segmentIndex,
                                        int actionIndex) = 0;
    virtual void stateOutputChanged(int id) = 0;
};

} // namespace USP
