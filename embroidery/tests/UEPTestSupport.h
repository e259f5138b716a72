// What the design tests share: stream bytes from values, designs read from bytes (directly, by
// the combined design and through a catalog reader in memory), the shared test data beside the
// source tree, and python3 as an independent reader (of DST files among others). Used on the
// test's own thread.
#pragma once

#include "cmake/TestSourceRoot.h"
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
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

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
    const char* source = t52test::sourceRoot();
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

// An independent DST reader, written from the format: the argument is the file. Its first line:
// stitch, jump and colour-change record counts, the extents of all positions (min x, max x,
// min y, max y, the start (0, 0) included) and 1 when the end record was found; its second: the
// header's fields CO, +X, -X, +Y and -Y ("-" when missing); then one line "x y kind" per
// position, the start (0, 0) with kind "-", then each record's with kind "s" (stitch), "j"
// (jump) or "c" (colour change).
inline const char* const kPythonDstReader = R"PY(
import sys
data = open(sys.argv[1], 'rb').read()
header = data[:512].decode('latin-1')
fields = {}
for part in header.split('\r'):
    if len(part) > 3 and part[2] == ':':
        fields[part[:2]] = part[3:].strip()
def bit(b, m): return 1 if b & m else 0
x = y = 0
xs, ys = [0], [0]
points = ['0 0 -']
stitches = jumps = colours = 0
ended = False
for i in range(512, len(data) - 2, 3):
    b0, b1, b2 = data[i], data[i + 1], data[i + 2]
    if b2 & 0xF0 == 0xF0 and b0 == 0 and b1 == 0:
        ended = True
        break
    x += bit(b0,1) - bit(b0,2) + 9*bit(b0,4) - 9*bit(b0,8) + 3*bit(b1,1) - 3*bit(b1,2) + 27*bit(b1,4) - 27*bit(b1,8) + 81*bit(b2,4) - 81*bit(b2,8)
    y += bit(b0,0x80) - bit(b0,0x40) + 9*bit(b0,0x20) - 9*bit(b0,0x10) + 3*bit(b1,0x80) - 3*bit(b1,0x40) + 27*bit(b1,0x20) - 27*bit(b1,0x10) + 81*bit(b2,0x20) - 81*bit(b2,0x10)
    xs.append(x); ys.append(y)
    if not b2 & 0x80: stitches += 1; kind = 's'
    elif not b2 & 0x40: jumps += 1; kind = 'j'
    else: colours += 1; kind = 'c'
    points.append('%d %d %s' % (x, y, kind))
print(stitches, jumps, colours, min(xs), max(xs), min(ys), max(ys), int(ended))
print(fields.get('CO', '-'), fields.get('+X', '-'), fields.get('-X', '-'), fields.get('+Y', '-'), fields.get('-Y', '-'))
print('\n'.join(points))
)PY";

// One position the python3 DST reader lists: where a record leads, and its kind ('-' the start,
// 's' stitch, 'j' jump, 'c' colour change).
struct SDstPoint
{
    int x = 0;
    int y = 0;
    char kind = 0;
};

// Every position the python3 DST reader finds in the file, from the start (0, 0).
inline std::vector<SDstPoint> readDstWithPython(const std::filesystem::path& file)
{
    std::istringstream lines(runPython(kPythonDstReader, file.string()));
    std::string line;
    std::getline(lines, line); // counts and extents
    std::getline(lines, line); // header fields
    std::vector<SDstPoint> points;
    SDstPoint point;
    while (lines >> point.x >> point.y >> point.kind)
        points.push_back(point);
    return points;
}

} // namespace UEPTest
