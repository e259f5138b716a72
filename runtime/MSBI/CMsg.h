// The base implementation of every bus message: the reference count, changed through the
// operating-system services' atomic 32-bit counters, and destruction on the general heap.
//
// Message classes derive from it and name themselves with MSBI_BUS_MESSAGE, which gives
// getName, getId and the typed dispatch; a class with data overrides describe.
#pragma once

#include "runtime/MSBI/IMsg.h"
#include "runtime/MSBI/IMsgHandler.h"

#include <cstdint>

namespace MSBI
{

class CMsg : public IMsg
{
public:
    CMsg() = default;
    // Destroying a message that still has references is a broken invariant.
    ~CMsg() override;
    CMsg(const CMsg&) = delete;
    CMsg& operator=(const CMsg&) = delete;

    void addRef() override;
    void deleteMsg() override;
    // The last release deletes the message.
    void release() override;

    int32_t getReferenceCount() const { return m_refCount; }

private:
    int32_t m_refCount = 0;
};

} // namespace MSBI

// In the body of a bus message class: its name (the class name without the leading C), its id
// and the dispatch to the handler's handle operation for the class.
#define MSBI_BUS_MESSAGE(Class, id)                                                                \
public:                                                                                            \
    static constexpr int ID = id;                                                                  \
    const char* getName() const override                                                           \
    {                                                                                              \
        return #Class + 1;                                                                         \
    }                                                                                              \
    int getId() const override                                                                     \
    {                                                                                              \
        return ID;                                                                                 \
    }                                                                                              \
    void dispatch(::MSBI::IMsgHandler& handler) override                                           \
    {                                                                                              \
        handler.handle(*this);                                                                     \
    }                                                                                              \
                                                                                                   \
private:
