// The subsystem managers of the machine, in creation and registration order.
//
// The start-up sequence creates them one after the other on the main thread: construct, give
// the manager its thread, then hand it to its interface's setInstance, which registers it with
// the system manager. The system manager boots them in this order (apart from the reordering by
// relations), so the order is part of the machine's behaviour. A subsystem this build does not
// contain yet is represented by a stand-in (CPlaceholderMGR) of the same name.
#pragma once

#include <cstddef>

namespace SYM
{

class CManagerTable
{
public:
    struct SEntry
    {
        // What the manager's getName answers: the key of the registered-subsystem map and of
        // the thread configuration.
        const char* name;
        // Constructs, registers the thread owner and sets the interface's instance; null while
        // the subsystem is not built, and a stand-in is made instead.
        void (*create)();
    };

    static constexpr std::size_t SIZE = 29;

    static const SEntry* begin();
    static const SEntry* end() { return begin() + SIZE; }

    // Creates and registers every manager of the table, in order. The system manager must
    // exist.
    static void createManagers();
};

} // namespace SYM
