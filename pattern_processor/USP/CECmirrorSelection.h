// "mirror selection": reverses the order of the selected element's actions and rewrites
// their moves, negating the inner X moves with "Vertical". The moves before the mirror are
// kept ("OldX<i>", "OldY<i>" in the old order) so that undo restores them exactly.
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class CECmirrorSelection : public AEditCommand
{
public:
    static constexpr const char* NAME = "mirror selection";

    CECmirrorSelection();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return checkState(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECmirrorSelection>(out); }
    bool undo() override;
    virtual bool checkState();
};

} // namespace USP
