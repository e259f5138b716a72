// A stitch node: one absolute position of a colour block's intrusive node chain. Nodes come from
// the class's own pool behind an allocation guard: every 1000 allocations the guard asks the
// exception manager whether a fatal error is present, and from then on every allocation fails
// (new yields null) for the rest of the run, so that design work ends early instead of eating
// the memory a failing machine still needs. Every caller treats a null node as the end of its
// work. Nodes are made and freed on the user interface's thread (the pool itself locks).
#pragma once

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace UEPExp
{

class CStitchCoord
{
public:
    static constexpr uint8_t kStitchFlag = 0x80;
    static constexpr uint8_t kThreadCutFlag = 0x40;

    // A new node carries the stitch flag and function 0 (a design stitch).
    CStitchCoord(float px = 0.0f, float py = 0.0f, uint8_t fn = 0) : x(px), y(py), function(fn) {}
    // A copy takes the position, flags and function, not the link.
    CStitchCoord(const CStitchCoord& other)
        : x(other.x), y(other.y), flags(other.flags), function(other.function)
    {
    }
    CStitchCoord& operator=(const CStitchCoord&) = delete;

    bool hasStitchFlag() const { return (flags & kStitchFlag) != 0; }
    bool isThreadCut() const { return (flags & kThreadCutFlag) != 0; }
    void setThreadCut(bool on)
    {
        flags = on ? (flags | kThreadCutFlag) : (flags & ~kThreadCutFlag);
    }

    // Null when the guard refuses.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block);
    static CSmallObjectPool& getSmallObjectPool();
    // True once the guard has refused for good.
    static bool isOutOfMemory();

    // A stamp that changes with every change to which nodes the blocks of any design hold or
    // which blocks the designs hold: a node made or freed, a block's first node set, a block or
    // a design linked or freed. Positions and flags do not change it. Never 0.
    static uint64_t structureStamp() { return s_structureStamp.load(std::memory_order_relaxed); }
    static void noteStructureChange() { s_structureStamp.fetch_add(1, std::memory_order_relaxed); }

    CStitchCoord* next = nullptr;
    float x;
    float y;
    uint8_t flags = kStitchFlag;
    uint8_t function;

private:
    inline static std::atomic<uint64_t> s_structureStamp{1};
};

} // namespace UEPExp
