// Fuzz target: the binary object reader over arbitrary bytes, as an object of every attribute
// kind. Any input must end in an object or an error state: never a crash, a hang or a read out
// of bounds. An object that reads without error is written again and must read again without
// error. The object and its factory are those of the serialisation tests.
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"
#include "serialisation/tests/SERITestClasses.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{

bool readEverything(const char* data, int size, SERITest::CEverything& object)
{
    SERI::CBinaryBufferReader reader(data, size);
    SERI::CByteStream2Obj streamer(&reader, nullptr);
    streamer.stream(static_cast<SERI::IComplexType&>(object));
    return streamer.getState() == SERI::IStreamer::eOk && streamer.isOk();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const bool servicesInstalled = (OSSWin32::COSServiceMGR::installDefault(), true);
    (void)servicesInstalled;
    if (size == 0 || size > (1u << 20))
        return 0;
    SERITest::CTestFactory factory;
    SERITest::CEverything object(&factory);
    if (!readEverything(reinterpret_cast<const char*>(bytes), static_cast<int>(size), object))
        return 0;
    std::string written;
    {
        SERI::CBinaryBufferWriter writer(&written);
        SERI::CObj2ByteStream streamer(&writer, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(object));
        streamer.flush();
        if (!streamer.isOk())
            __builtin_trap();
    }
    SERITest::CEverything again(&factory);
    if (!readEverything(written.data(), static_cast<int>(written.size()), again))
        __builtin_trap();
    return 0;
}
