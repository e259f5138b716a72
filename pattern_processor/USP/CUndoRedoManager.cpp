/*
 * Undo and redo are one operation run in opposite directions: the newest handle leaves the end of
 * one list and joins the end of the other, so redo replays commands in reverse order of their
 * undoing.
 */
#include "pattern_processor/USP/CUndoRedoManager.h"

#include <utility>

namespace USP
{

CUndoRedoManager::~CUndoRedoManager()
{
    clearUndo();
    clearRedo();
}

void CUndoRedoManager::move(std::vector<AEditCommandPtr>& from, std::vector<AEditCommandPtr>& to,
                            AEditCommandPtr& out)
{
    if (from.empty())
    {
        // Overwrites whatever handle the caller passed in; both lists stay unchanged.
        out = nullptr;
        return;
    }
    // Moved out before pop_back destroys the vector's last slot.
    AEditCommandPtr command = std::move(from.back());
    from.pop_back();
    to.push_back(command);
    out = command;
}

void CUndoRedoManager::takeRedo(AEditCommandPtr& out)
{
    move(m_redo, m_undo, out);
}

void CUndoRedoManager::takeUndo(AEditCommandPtr& out)
{
    move(m_undo, m_redo, out);
}

void CUndoRedoManager::pushUndo(AEditCommandPtr command)
{
    if (!command.isNull())
    {
        m_undo.push_back(std::move(command));
    }
}

} // namespace USP
