// Fuzz target: a stepper ramp strategy tree from arbitrary bytes. The first byte picks the
// format ('X' the XML object format behind its "OBJECT" frame, anything else the binary
// object format); the rest is the tree. A tree that reads and is accepted then runs dry and
// into the single-step recorder for a few step counts and budgets, each named strategy too.
// Never a crash, an assertion, a hang or a read out of bounds: refused trees fail their read,
// and programs the recorder cannot hold fail its prepare.
#include "io/IOPI/CStepperRampSingleStep.h"
#include "io/IOPI/CStepperRampStrategyRoot.h"
#include "io/IOPI/IOPIRegistration.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{

bool readTree(const char* data, int size, bool xml, IOPI::CStepperRampStrategyRoot& root)
{
    if (xml)
    {
        SERI::CStringBufferReader reader(data, size);
        SERI::CXmlScanner scanner(reader);
        if (!scanner.readObjectStart())
            return false;
        SERI::CXML2ObjStreamer streamer(&reader, nullptr);
        streamer.readComplexType(root);
        return streamer.isOk();
    }
    SERI::CBinaryBufferReader reader(data, size);
    SERI::CByteStream2Obj streamer(&reader, nullptr);
    streamer.readComplexType(root);
    return streamer.isOk();
}

void runAll(const IOPI::IStepperRampStrategyPtr& strategy, IOPI::CStepperRampSingleStep& recorder)
{
    for (int32_t steps : {0, 1, 2, 7, 100, -40, 1000})
    {
        for (int32_t budget : {0, 5000, 1000000})
        {
            int32_t s = steps;
            int32_t t = budget;
            strategy->calculate(s, t, nullptr);
            if (recorder.prepare(strategy, steps, budget))
            {
                int position = 0;
                int32_t current = 0;
                uint32_t duration = 0;
                for (int n = 0; n < 3 && recorder.nextStep(position, current, duration); ++n)
                {
                }
                recorder.skipToDeceleration();
                while (recorder.nextStep(position, current, duration))
                {
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const bool ready =
        (OSSWin32::COSServiceMGR::installDefault(), IOPI::registerStrategyCreators(), true);
    (void)ready;
    if (size < 2 || size > (1u << 16))
        return 0;
    const bool xml = bytes[0] == 'X';
    const char* data = reinterpret_cast<const char*>(bytes + 1);
    const int length = static_cast<int>(size - 1);

    auto* root = new IOPI::CStepperRampStrategyRoot();
    IOPI::IStepperRampStrategyPtr tree(root);
    if (!readTree(data, length, xml, *root))
        return 0;
    static auto* recorder = new IOPI::CStepperRampSingleStep();
    runAll(tree, *recorder);
    for (const IOPI::IStepperRampStrategyPtr& child : root->getChildren())
        runAll(child, *recorder);
    recorder->reset();
    return 0;
}
