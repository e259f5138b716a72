// Fuzz target: the XML object reader over arbitrary bytes, as an object of every attribute kind
// as the thread configuration file behind its "OBJECT" frame and as a tree of any depth. Any input
// must end in an object or an error state: never a crash, a hang or a read out of bounds. An object
// that reads without error is written again and must read again without error. The object and its
// factory are those of the serialisation tests. The same bytes are also read as the stored key
// code map, whose lookups must hold on whatever it kept.
#include "machine_control/VFM/CKeyCodeMap.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/THM/CConfigurationLoader.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"
#include "serialisation/tests/SERINestedNode.h"
#include "serialisation/tests/SERITestClasses.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{

int32_t readEverything(const char* data, int size, SERITest::CEverything& object)
{
    SERI::CStringBufferReader reader(data, size);
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.stream(static_cast<SERI::IComplexType&>(object));
    return streamer.getState();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const bool servicesInstalled = (OSSWin32::COSServiceMGR::installDefault(), true);
    (void)servicesInstalled;
    if (size == 0 || size > (1u << 20))
        return 0;
    const char* data = reinterpret_cast<const char*>(bytes);
    const int length = static_cast<int>(size);

    {
        SERI::CStringBufferReader reader(data, length);
        SERI::CXmlScanner scanner(reader);
        if (scanner.readObjectStart())
        {
            THM::CConfigurationLoader::ConfigurationMap map;
            SERI::CXML2ObjStreamer streamer(&reader, nullptr);
            THM::CConfigurationLoader(map).readFrom(streamer);
        }
    }

    {
        // As a tree that may nest without end: deep data must end in a format error.
        SERITest::CNode node;
        SERI::CStringBufferReader reader(data, length);
        SERI::CXML2ObjStreamer streamer(&reader, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(node));
    }

    {
        // As the key code map: what it kept is sorted, so each entry is found by its code.
        VFM::CKeyCodeMap map;
        SERI::CStringBufferReader reader(data, length);
        SERI::CXML2ObjStreamer streamer(&reader, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(map));
        for (const auto& entry : map.getEntries())
            if (map.findEntry(entry->getVirtualFunctionCode()) == nullptr)
                __builtin_trap();
    }

    SERITest::CTestFactory factory;
    SERITest::CEverything object(&factory);
    if (readEverything(data, length, object) != SERI::IStreamer::eOk)
        return 0;
    std::string written;
    {
        SERI::CStringBufferWriter writer(&written);
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(object));
    }
    SERITest::CEverything again(&factory);
    if (readEverything(written.data(), static_cast<int>(written.size()), again) !=
        SERI::IStreamer::eOk)
        __builtin_trap();
    return 0;
}
