// The completion callback of a persistence request. The storage handler calls exactly one of
// the two operations, once, on its own thread: setResult with a value (an object's address for
// a load or a select; state 1 when not 0, else 2), or setState with an answer code: 1 done,
// 2 failed, 3 the class catalog was not written, 4 the archive refused to delete a class.
#pragma once

#include <cstdint>

namespace PLAI
{

class IReceiveDataCB
{
public:
    enum EState : int32_t
    {
        eWaiting = 0,
        eDone = 1,
        eFailed = 2,
        eCatalogNotWritten = 3,
        eDeleteAllRefused = 4
    };

    virtual ~IReceiveDataCB() = default;
    virtual void setResult(intptr_t result) = 0;
    virtual void setState(int32_t state) = 0;
};

} // namespace PLAI
