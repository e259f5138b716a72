// What the design tests share: stream bytes from values, designs read from bytes (directly, by
// the combined design and through a catalog reader in memory), the shared test data beside the
// source tree, and python3 as an independent reader. Used on the test's own thread.
#pragma once

#include "embroidery/UEPExp/CCombinedDesign.h"
#include "parameters/PARI/IParameterSet.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/ISerializable.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>

namespace UEPTest
{

inline std::string bytesOf(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// Reads bytes into object as a stream reader does; false when the stream went wrong. The
// readers report faults through the trace, which needs the operating-system services.
inline bool readBytes(SERI::ISerializable& object, const std::string& bytes)
{
    OSSWin32::COSServiceMGR::installDefault();
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
    SERI::CByteStream2Obj streamer(&reader, nullptr);
    streamer.readSerializable(object);
    return streamer.isOk();
}

// The design the combined design loads from bytes, placed by position.
inline UEPExp::CDesign* load(UEPExp::CCombinedDesign& combined, const std::string& bytes,
                             int position = 0, PARI::IParameterSet* properties = nullptr)
{
    OSSWin32::COSServiceMGR::installDefault();
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
    SERI::CByteStream2Obj streamer(&reader, nullptr);
    return dynamic_cast<UEPExp::CDesign*>(
        combined.loadAndAddDesign(&streamer, properties, position));
}

// A catalog reader over bytes in memory; an unreadable entry reads nothing.
class CBytesReader : public SDDI::CDeviceCatalogReader
{
public:
    explicit CBytesReader(std::string bytes, bool readable = true)
        : m_bytes(std::move(bytes)), m_readable(readable)
    {
    }
    bool readObject(SERI::ISerializable* object) override
    {
        return m_readable && readBytes(*object, m_bytes);
    }

private:
    std::string m_bytes;
    bool m_readable;
};

// The shared embroidery test data: T52_TESTDATA, else shared/testdata beside the source tree or
// one of its parents; empty when there is none.
inline std::filesystem::path findTestData()
{
    if (const char* env = std::getenv("T52_TESTDATA"))
        return std::filesystem::path(env) / "embroidery";
    const char* source = std::getenv("T52_SOURCE_DIR");
    std::filesystem::path dir =
        source != nullptr ? std::filesystem::path(source) : std::filesystem::current_path();
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path())
    {
        const auto candidate = dir.parent_path() / "shared" / "testdata" / "embroidery";
        if (std::filesystem::is_directory(candidate))
            return candidate;
    }
    return {};
}

// The interop tests read real files from the shared test data. Without it they skip on a
// developer's machine, but fail under CI (the variable CI set, as .ci/run sets it), where a
// skip would pass unseen.
#define UEP_REQUIRE_TEST_DATA(folder)                                                              \
    do                                                                                             \
    {                                                                                              \
        if ((folder).empty())                                                                      \
        {                                                                                          \
            if (std::getenv("CI") != nullptr)                                                      \
                FAIL() << "no shared test data beside the source tree, and T52_TESTDATA unset";    \
            GTEST_SKIP() << "no shared test data beside the source tree";                          \
        }                                                                                          \
    } while (false)

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The standard output of a python3 script run with one argument; empty when it could not run.
inline std::string runPython(const std::string& script, const std::string& argument)
{
    const auto path =
        std::filesystem::temp_directory_path() / ("uep_reader_" + std::to_string(getpid()) + ".py");
    std::ofstream(path) << script;
    std::string out;
    if (FILE* pipe = popen(("python3 '" + path.string() + "' '" + argument + "'").c_str(), "r"))
    {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        pclose(pipe);
    }
    std::filesystem::remove(path);
    return out;
}

} // namespace UEPTest
