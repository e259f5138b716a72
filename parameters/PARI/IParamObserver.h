// An observer of single parameter ids, registered with a CParameterObserverRegistry.
#pragma once

#include "parameters/PARI/CParameter.h"

namespace PARI
{

class IParamObserver
{
public:
    virtual ~IParamObserver() = default;
    virtual void receiveChangeParameter(const CParameterPtr& parameter) = 0;
    virtual void receiveParameterChanged(const CParameterPtr& parameter) = 0;
};

} // namespace PARI
