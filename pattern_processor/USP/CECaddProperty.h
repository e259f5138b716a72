// "add property": sets one own property of the one selected element; undo restores the
// property of that id it had before, or removes it.
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class CECaddProperty : public AEditCommand
{
public:
    static constexpr const char* NAME = "add property";

    CECaddProperty();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return canApply(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECaddProperty>(out); }
    bool undo() override;
    virtual bool checkState();
};

} // namespace USP
