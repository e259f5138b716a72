// "select element": a new selection set from, toggled by or filled up to the elements
// handed in. It changes no tree; the result is "NewSelection".
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class CECselectElement : public AEditCommand
{
public:
    static constexpr const char* NAME = "select element";

    CECselectElement();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return canApply(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECselectElement>(out); }
    bool undo() override;
    virtual bool checkState();
};

} // namespace USP
