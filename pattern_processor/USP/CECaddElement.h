// "add element": inserts a new child under the one selected element. An action inserted
// before another splits that action's move in two, so later positions stay where they were.
#pragma once

#include "pattern_model/USP/CElementPointer.h"
#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class CECaddElement : public AEditCommand
{
public:
    static constexpr const char* NAME = "add element";

    CECaddElement();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return canApply(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECaddElement>(out); }
    bool undo() override;
    virtual bool checkState();

private:
    // Lets the combination's references follow an element inserted or removed at `position`
    // and resolve again; both steps always run.
    bool updateReferences(const CElementPointer& position, bool inserted);
};

} // namespace USP
