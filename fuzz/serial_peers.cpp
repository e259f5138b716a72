// Fuzz target: the emulated serial peers and the microcontroller. A small graph with a
// connected stitch-regulator foot, an embroidery module of each kind and a microcontroller is
// set up once; each input is cut into commands (a selector byte, a length byte, the bytes),
// which are written to the peer selected, while every answer is read back. Any bytes must get
// an answer or none: never a crash, a hang or a read or write out of bounds. The points live on
// a framework thread, as on the machine (they receive messages there): the graph is made and
// every input is fed on it.
#include "emulator/PFE/CExpressionNamespace.h"
#include "emulator/PFE/CKrAtmelOutputPoint.h"
#include "emulator/PFE/CUartOutputPoint.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzFramework.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

std::string attribute(const std::string& name, const std::string& type, const std::string& value)
{
    return "<Key>\"" + name + "\"</Key><Value TYPE=\"Attribute\"><Type>\"" + type +
           "\"</Type><Value>\"" + value + "\"</Value></Value>";
}

std::string node(const std::string& key, const std::string& type,
                 const std::vector<std::string>& attributes,
                 const std::vector<std::string>& nested = {})
{
    std::string xml = "<Key>\"" + key + "\"</Key><Value TYPE=\"" + type + "\"><Attributes SIZE=\"" +
                      std::to_string(attributes.size()) + "\">";
    for (const std::string& item : attributes)
        xml += item;
    xml += "</Attributes><Expressions SIZE=\"" + std::to_string(nested.size()) + "\">";
    for (const std::string& item : nested)
        xml += item;
    return xml + "</Expressions></Value>\n";
}

std::string constant(const std::string& key, const std::string& value)
{
    return node(key, "ConstantExpression", {attribute("Value", "Float", value)});
}

std::vector<std::string> pointAttributes(const std::string& id)
{
    return {attribute("PointId", "String", id), attribute("Description", "String", id),
            attribute("RangeMin", "UnsignedInteger", "0"),
            attribute("RangeMax", "UnsignedInteger", "255")};
}

std::string graphFile()
{
    const std::vector<std::string> nodes = {
        node("Zlt", "ZltOutputPoint", pointAttributes("uartZlt"),
             {constant("Connected", "1"), constant("PositionX", "3"), constant("PositionY", "4"),
              constant("ResolutionX", "0"), constant("ResolutionY", "800"),
              constant("Behavior", "0")}),
        node("Kr", "EmbroideryModuleKROutputPoint", pointAttributes("uartKr"),
             {constant("Connected", "1"), constant("HoopType", "13"), constant("EFControl", "0")}),
        node("Ans", "EmbroideryModuleANSOutputPoint", pointAttributes("uartAns"),
             {constant("Connected", "1"), constant("HoopType", "13"), constant("EFControl", "0")}),
        node("Atmel", "KrAtmelOutputPoint",
             {attribute("PointId", "String", "IO_Atmel"), attribute("Description", "String", "")},
             {constant("BobbinCaseCover", "0"), constant("HookSwingPosition", "0"),
              constant("LtoAbCounter", "7"), constant("LtoCSignal", "0")}),
    };
    std::string xml = "<?xml version=\"1.0\"?>\n<OBJECT>\n<ExpressionNamespace ID=\"1\" "
                      "VERSION=\"0\">\n<Expressions SIZE=\"" +
                      std::to_string(nodes.size()) + "\">\n";
    for (const std::string& item : nodes)
        xml += item;
    return xml + "</Expressions>\n</ExpressionNamespace>\n</OBJECT>\n";
}

// Made on the framework thread at the first call.
PFE::CExpressionNamespace& graph()
{
    static PFE::CExpressionNamespace* graph = [] {
        const std::string data = fuzzdata::makeMachineFolder("uart", "V/emu");
        FILE* out = std::fopen((data + "/V/emu/peers1.xml").c_str(), "wb");
        const std::string xml = graphFile();
        std::fwrite(xml.data(), 1, xml.size(), out);
        std::fclose(out);
        auto* made = new PFE::CExpressionNamespace();
        if (!made->load("peers1.xml", "V:\\emu") || !made->setUp())
            __builtin_trap();
        return made;
    }();
    return *graph;
}

void feed(const uint8_t* bytes, size_t size)
{
    PFE::CExpressionNamespace& peers = graph();
    PFE::CUartOutputPoint* uarts[] = {
        dynamic_cast<PFE::CUartOutputPoint*>(peers.findNode("Zlt")),
        dynamic_cast<PFE::CUartOutputPoint*>(peers.findNode("Kr")),
        dynamic_cast<PFE::CUartOutputPoint*>(peers.findNode("Ans")),
    };
    auto* atmel = dynamic_cast<PFE::CKrAtmelOutputPoint*>(peers.findNode("Atmel"));
    std::vector<char> answer(8192);
    std::size_t at = 0;
    while (at + 2 <= size)
    {
        const unsigned selector = bytes[at] % 5;
        const std::size_t length = std::min<std::size_t>(bytes[at + 1], size - at - 2);
        std::string command(reinterpret_cast<const char*>(bytes + at + 2), length);
        at += 2 + length;
        if (selector < 3)
        {
            PFE::CUartOutputPoint& uart = *uarts[selector];
            (void)uart.getStreamWriter()->write(command.data(), static_cast<int>(command.size()));
            const uint32_t buffered = uart.reader().getBuffered();
            if (buffered > 0)
                (void)uart.reader().read(answer.data(), buffered);
        }
        else if (selector == 3)
        {
            atmel->ioctl3(command.data(), static_cast<uint32_t>(command.size()), nullptr);
        }
        else
        {
            atmel->read(0, command.data(), static_cast<uint32_t>(command.size()), nullptr);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    fuzzframework::CFrameworkThread::instance().run([bytes, size] { feed(bytes, size); });
    return 0;
}
