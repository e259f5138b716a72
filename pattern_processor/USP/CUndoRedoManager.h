// The editor's undo and redo lists; in both the newest command is at the end. No depth limit.
#pragma once

#include "pattern_processor/USP/AEditCommand.h"

#include <vector>

namespace USP
{

class CUndoRedoManager
{
public:
    CUndoRedoManager() = default;
    CUndoRedoManager(const CUndoRedoManager&) = delete;
    CUndoRedoManager& operator=(const CUndoRedoManager&) = delete;
    // Empties the undo list first, then the redo list.
    virtual ~CUndoRedoManager();

    virtual bool canRedo() { return !m_redo.empty(); }
    virtual bool canUndo() { return !m_undo.empty(); }
    // Moves the newest redo command to the end of the undo list and hands it out; null when
    // there is none.
    virtual void takeRedo(AEditCommandPtr& out);
    // Moves the newest undo command to the end of the redo list and hands it out.
    virtual void takeUndo(AEditCommandPtr& out);

    // A null handle is ignored; the redo list is left alone.
    void pushUndo(AEditCommandPtr command);
    void clearRedo() { m_redo.clear(); }
    void clearUndo() { m_undo.clear(); }

    std::size_t getRedoCount() const { return m_redo.size(); }
    std::size_t getUndoCount() const { return m_undo.size(); }

private:
    static void move(std::vector<AEditCommandPtr>& from, std::vector<AEditCommandPtr>& to,
                     AEditCommandPtr& out);

    std::vector<AEditCommandPtr> m_redo;
    std::vector<AEditCommandPtr> m_undo;
};

} // namespace USP
