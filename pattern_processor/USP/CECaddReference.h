// "add reference" and "remove reference": attach a reference operand to the selected segment
// or detach one. "ReferenceName" is "Offset X", "Extent X" or "Extent Y" for the geometric
// references; any other text means a property reference. The replaced or removed operand is
// kept as "OldReference" for undo.
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class CECaddReference : public AEditCommand
{
public:
    static constexpr const char* NAME = "add reference";

    CECaddReference();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return canApply(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECaddReference>(out); }
    bool undo() override;
    virtual bool checkState();
};

class CECremoveReference : public AEditCommand
{
public:
    static constexpr const char* NAME = "remove reference";

    CECremoveReference();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return canApply(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECremoveReference>(out); }
    bool undo() override;
    virtual bool checkState();
};

} // namespace USP
