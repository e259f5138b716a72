// "transfer element": moves "Element", or a copy of it ("Copy"), under "NewOwner" of the same
// level, appended or before the child at "Position". Keeps "NewElement", "OldOwner" and
// "OldPosition" for undo.
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class CECtransferElement : public AEditCommand
{
public:
    static constexpr const char* NAME = "transfer element";

    CECtransferElement();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return canApply(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECtransferElement>(out); }
    bool undo() override;
    virtual bool checkState();
};

// "reverse element": reverses the order of the direct children of "Element"; undo reverses
// them again.
class CECreverseElement : public AEditCommand
{
public:
    static constexpr const char* NAME = "reverse element";

    CECreverseElement();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return canApply(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECreverseElement>(out); }
    bool undo() override { return apply(); }
    virtual bool checkState();
};

} // namespace USP
