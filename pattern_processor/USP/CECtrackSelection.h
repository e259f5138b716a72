// "track selection": moves and stretches the selected actions as a whole from the rectangle
// "Old..." to the rectangle "New..." by rewriting their relative moves (X, Y); the actions
// after the selection keep their places. Undo computes the inverse from the same arguments.
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

#include <vector>

namespace USP
{

class AElement;

class CECtrackSelection : public AEditCommand
{
public:
    static constexpr const char* NAME = "track selection";

    CECtrackSelection() : CECtrackSelection(NAME) {}

    bool apply() override;
    bool canApply() override { return checkState(); }
    bool canUndo() override { return checkState(); }
    void clone(AEditCommandPtr& out) override { cloneInto<CECtrackSelection>(out); }
    bool undo() override;
    virtual bool checkState();

protected:
    explicit CECtrackSelection(const char* name);

    // The first coordinate of an action's pair: X here, the feed X in the feed command.
    virtual float getFirst(const AElement* element) const;
    virtual void setFirst(AElement* element, double value) const;
    // Whether the action after a moved selection is corrected (the feed command always is).
    virtual bool correctsNext() const;

private:
    struct STransform
    {
        double dx;
        double dy;
        double sx;
        double sy;
        bool scalable;
    };
    bool transform(STransform& out, bool inverse) const;
    // False, with nothing changed, when a scale applies that the rectangles do not give.
    bool track(const STransform& move, bool inverse);
    void runStep(const std::vector<AElement*>& run, const STransform& move, bool inverse);
    void translate(AElement* element, double x, double y) const;
    void scale(AElement* element, double x, double y) const;
};

// "track feed selection": the same on the actions' pairs (feed X, Y).
class CECtrackFeedSelection : public CECtrackSelection
{
public:
    static constexpr const char* NAME = "track feed selection";

    CECtrackFeedSelection() : CECtrackSelection(NAME) {}
    void clone(AEditCommandPtr& out) override { cloneInto<CECtrackFeedSelection>(out); }

protected:
    float getFirst(const AElement* element) const override;
    void setFirst(AElement* element, double value) const override;
    bool correctsNext() const override { return true; }
};

} // namespace USP
