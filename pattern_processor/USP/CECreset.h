// "reset": supplies a new combination (the given one, or one pattern with one empty segment)
// for the editor to take over as "NewCombination".
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class CECreset : public AEditCommand
{
public:
    static constexpr const char* NAME = "reset";

    CECreset();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return canApply(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECreset>(out); }
    bool undo() override;
    virtual bool checkState();
};

} // namespace USP
