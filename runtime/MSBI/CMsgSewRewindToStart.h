// Asks the sewing controller to rewind the combination to its start.
#pragma once

#include "runtime/MSBI/CMsg.h"

namespace MSBI
{

class CMsgSewRewindToStart : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgSewRewindToStart, 39)

public:
    CMsgSewRewindToStart() = default;
};

} // namespace MSBI
