// "remove element": takes the one selected element out of its owner; its move is added to
// the next sibling, so later positions stay where they were.
#pragma once

#include "pattern_model/USP/CElementPointer.h"
#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class CECremoveElement : public AEditCommand
{
public:
    static constexpr const char* NAME = "remove element";

    CECremoveElement();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return canApply(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECremoveElement>(out); }
    bool undo() override;
    virtual bool checkState();

private:
    // Lets the combination's references follow an element inserted or removed at `position`
    // and resolve again; both steps always run.
    bool updateReferences(const CElementPointer& position, bool inserted);
};

} // namespace USP
