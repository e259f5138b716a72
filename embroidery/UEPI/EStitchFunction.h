// What a stitch node does. A node stores the value in one byte.
#pragma once

#include <cstdint>

namespace UEPI
{

enum EStitchFunction : int32_t
{
    eFunction_Design = 0,    // the needle goes down here
    eFunction_Jump = 1,      // a move without stitching
    eFunction_Stop = 2,      // a colour change: this position starts a new colour block
    eFunction_EndOfData = 3, // no further node follows
    eFunction_ThreadCut = 4, // a design stitch after which the thread is cut
};

} // namespace UEPI
