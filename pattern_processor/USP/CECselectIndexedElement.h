// "select indexed element": selects the element at the given pattern, segment and action
// indices (-1: not given). It changes no tree; the result is "NewSelection".
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class CECselectIndexedElement : public AEditCommand
{
public:
    static constexpr const char* NAME = "select indexed element";

    CECselectIndexedElement();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return canApply(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECselectIndexedElement>(out); }
    bool undo() override;
    virtual bool checkState();
};

} // namespace USP
