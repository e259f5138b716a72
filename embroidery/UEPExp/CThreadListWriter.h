// Writes the thread data of colour blocks as INF bytes: a 16-byte header (byte 3 = 1, byte 7 =
// 8, bytes 10-11 the size less 8, byte 15 the record count) and per block a record {length,
// index from 1, red, green, blue, 16-bit number, name NUL, brand NUL}, numbers big-endian. The
// header never lies: at most 255 records and 65,535 bytes are written, further blocks are left
// out with a warning through the trace, and a thread number that does not fit 16 bits is
// written as 0 with a warning. Used on the user interface's thread.
#pragma once

#include "parameters/PARI/CParameter.h"

#include <cstdint>
#include <vector>

namespace UEPI
{
class IStopLayerIterator;
} // namespace UEPI

namespace UEPExp
{

class CThreadListWriter
{
public:
    static constexpr int kMaxRecords = 255;
    static constexpr int kMaxBytes = 65535;

    // The INF bytes of every block from the iterator's position on.
    static std::vector<unsigned char> write(UEPI::IStopLayerIterator& blocks);
    // The same bytes as a new colour-information parameter (DEFAULT layer, no limits).
    static PARI::CParameterPtr createThreadList(UEPI::IStopLayerIterator& blocks);
};

} // namespace UEPExp
