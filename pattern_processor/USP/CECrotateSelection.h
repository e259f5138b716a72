// "rotate selection": turns every selected action's move by "Angle" degrees
// (counter-clockwise), which turns the stitched path about its start. Undo turns it back.
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

namespace USP
{

class CECrotateSelection : public AEditCommand
{
public:
    static constexpr const char* NAME = "rotate selection";

    CECrotateSelection();

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return checkState(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECrotateSelection>(out); }
    bool undo() override;
    virtual bool checkState();

private:
    bool rotate(bool inverse);
};

} // namespace USP
