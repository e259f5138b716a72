// Makes the tree editor's edit commands by name: every call hands out a fresh clone of the
// prototype registered under that name.
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class IEditCommandFactory
{
public:
    virtual ~IEditCommandFactory() = default;
    // A clone of the prototype registered under the exact name, or a null handle.
    virtual void create(AEditCommandPtr& out, const char* name) = 0;
};

} // namespace USP
