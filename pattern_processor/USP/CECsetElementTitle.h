// "set element title": sets the title of the selected combination, pattern or segment.
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class CECsetElementTitle : public AEditCommand
{
public:
    static constexpr const char* NAME = "set element title";

    CECsetElementTitle();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return canApply(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECsetElementTitle>(out); }
    bool undo() override;
    virtual bool checkState();
};

} // namespace USP
