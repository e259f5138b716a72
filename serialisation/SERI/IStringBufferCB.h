// Told when the target string of a buffer writer has grown to its threshold; the buffered file
// writer answers by writing the string to its file and emptying it.
#pragma once

namespace SERI
{

class IStringBufferCB
{
public:
    virtual ~IStringBufferCB() = default;
    virtual void onBufferFull() = 0;
};

} // namespace SERI
