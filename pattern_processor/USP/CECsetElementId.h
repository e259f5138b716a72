// "set element id": sets the 16-bit object id of the selected combination or pattern.
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class CECsetElementId : public AEditCommand
{
public:
    static constexpr const char* NAME = "set element id";

    CECsetElementId();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return canApply(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECsetElementId>(out); }
    bool undo() override;
    virtual bool checkState();
};

} // namespace USP
