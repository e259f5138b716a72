// "remove property": removes one own property of the one selected element; undo puts it
// back.
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class CECremoveProperty : public AEditCommand
{
public:
    static constexpr const char* NAME = "remove property";

    CECremoveProperty();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return canApply(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECremoveProperty>(out); }
    bool undo() override;
    virtual bool checkState();
};

} // namespace USP
