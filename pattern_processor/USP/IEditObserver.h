// Told by the element tree editor about every command it applied, redid or undid.
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class IEditObserver
{
public:
    virtual ~IEditObserver() = default;
    virtual void onCommandApplied(AEditCommandPtr command, bool flag) = 0;
    virtual void onCommandUndone(AEditCommandPtr command, bool flag) = 0;
};

} // namespace USP
