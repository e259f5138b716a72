// The element tree editor as the sewing controller sees it: the one entry through which the
// current combination's tree is changed by named edit commands.
#pragma once

#include "pattern_model/USP/USPHandles.h"

namespace USP
{

class CArgumentMap;
class CElementVector;
class IEditObserver;

class IElementTreeEditor
{
public:
    virtual ~IElementTreeEditor() = default;
    // A null observer and one already registered are ignored.
    virtual void addObserver(IEditObserver* observer) = 0;
    // Applies the named command with the caller's arguments; false when the name is unknown
    // or the command failed (it reported why).
    virtual bool applyCommand(const char* name, CArgumentMap& args, bool flag) = 0;
    virtual bool canApply(const char* name) = 0;
    virtual bool canRedo() = 0;
    virtual bool canUndo() = 0;
    // Disabling empties both lists.
    virtual void enableUndo(bool enable) = 0;
    virtual void getCombination(AElementPtr& out) = 0;
    virtual void getSelection(CElementVector& out) = 0;
    virtual bool redo(bool flag) = 0;
    virtual void removeObserver(IEditObserver* observer) = 0;
    // Drops the combination and empties both lists; the selection stays.
    virtual void reset() = 0;
    // Another combination than the current one resets the editor first.
    virtual void setCombination(AElementPtr combination) = 0;
    virtual bool undo(bool flag) = 0;
};

} // namespace USP
