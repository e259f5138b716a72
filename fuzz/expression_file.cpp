// Fuzz target: the emulator's expression file. The input is written as the file, loaded and set
// up; a file that sets up is then driven by a change at every top-level node. Any input must end
// in a graph or in one reported error: never a crash, a hang, a leak or endless recursion (a
// node that depends on itself is refused at set-up). The graph is made, driven and deleted on a
// framework thread, as on the machine (its points receive messages there).
#include "emulator/PFE/CExpressionNamespace.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzFramework.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

const std::string& fuzzFolder()
{
    static const std::string folder = fuzzdata::makeMachineFolder("pfe", "V/emu");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::string path = fuzzFolder() + "/V/emu/fuzz1.xml";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return 0;
    std::fwrite(bytes, 1, size, out);
    std::fclose(out);

    fuzzframework::CFrameworkThread::instance().run([] {
        PFE::CExpressionNamespace graph;
        if (!graph.load("fuzz1.xml", "V:\\emu") || !graph.setUp())
        {
            if (!graph.getError().isSet())
                __builtin_trap();
            return;
        }
        for (const auto& [name, node] : graph.getExpressions())
        {
            node->propagateChange();
            (void)node->getValue();
        }
    });
    return 0;
}
