// A position in a combination's element tree as the command creator sees it: the indices of
// pattern, segment and action and the questions the creator asks about where it stands. The
// processor's command iterator is the one implementation.
#pragma once

#include "pattern_processor/USP/CCommand.h"

namespace USP
{

class IElementPosition
{
public:
    virtual ~IElementPosition() = default;
    virtual int getBreakAtEnd() = 0;
    virtual void getPosition(int& pattern, int& segment, int& action) = 0;
    virtual bool isFirstAction() = 0;
    virtual bool isLastAction(bool respectFinalize) = 0;
    virtual bool isAtSecondActionOfFirstSegment() { return isFirstSegment() && isSecondAction(); }
    virtual bool isFirstPattern() = 0;
    virtual bool isLastPattern() = 0;
    virtual bool isFirstSegment() = 0;
    virtual bool isLastSegment() = 0;
    virtual bool isSecondAction() = 0;
    virtual bool rewind(int pattern, int segment, int action, bool silent) = 0;
    virtual bool makeDualLayered(const CCommandPtr& command) = 0;
};

} // namespace USP
