// Fuzz target: the stored settings of a stitch (a "PropertyStream" record: a length, then the
// bytes) over arbitrary bytes. Reading must end in a stream or a failed streamer, never holding
// more than the limit. A stream read is then rid of the thread tension, which must leave data
// that decode again, and applied to the TEMP layer of a small tree; data that do not decode
// must stay untouched. No crash, no assertion, no
// allocation beyond what the input's length allows.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementFactory.h"
#include "pattern_model/USP/COperandFactory.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "sewing_control/SWC/CPropertyStream.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{

PARI::CParameterHandle property(int id, float value)
{
    const int type = PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id));
    return PARI::CParameterHandle(new PARI::CParameter(id, new PARI::CVariant(value, type),
                                                       new PARI::CVariant(-1000.0F, type),
                                                       new PARI::CVariant(1000.0F, type)));
}

// A combination with two patterns of one segment each, holding the keys a stitch's settings
// usually carry.
USP::AElementPtr makeTree(USP::CElementFactory& factory)
{
    USP::AElementPtr root(factory.createCombination());
    root->setProperty(property(PARI::SEW_COMBINATION_REPEAT_COUNT, 1));
    for (int p = 0; p < 2; ++p)
    {
        USP::AElement* pattern = factory.createPattern();
        root->addChild(pattern);
        pattern->setProperty(property(PARI::SEW_THREAD_TENSION, 3.5F));
        pattern->setProperty(property(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0));
        USP::AElement* segment = factory.createSegment();
        pattern->addChild(segment);
        segment->setProperty(property(PARI::SEW_SEGMENT_REPEAT_COUNT, 1));
    }
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static USP::CElementFactory* factory = [] {
        OSSWin32::COSServiceMGR::installDefault();
        USP::COperandFactory::createInstance();
        USP::CElementFactory::create();
        USP::CElementFactory* made = USP::CElementFactory::getInstance();
        made->setOperandFactory(USP::COperandFactory::getInstance());
        return made;
    }();
    if (size > (2u << 20))
        return 0;
    static const char none = 0;
    const char* data = size > 0 ? reinterpret_cast<const char*>(bytes) : &none;

    SWC::CPropertyStream stream;
    bool read = false;
    {
        SERI::CBinaryBufferReader reader(data, static_cast<int>(size));
        SERI::CByteStream2Obj in(&reader, nullptr);
        stream.read(in);
        read = in.isOk() && in.getState() == SERI::IStreamer::eOk;
    }
    if (stream.getData().size() > SWC::CPropertyStream::MAX_LENGTH ||
        stream.getData().size() > size || (!read && !stream.getData().empty()))
        __builtin_trap();
    if (!read)
        return 0;

    const std::string before = stream.getData();
    if (stream.removeParameter(PARI::SEW_THREAD_TENSION))
    {
        if (!stream.removeParameter(PARI::SEW_THREAD_TENSION))
            __builtin_trap();
    }
    else if (stream.getData() != before)
    {
        __builtin_trap();
    }

    USP::CElementTreePacker packer;
    packer.setElementFactory(factory);
    packer.setCombination(makeTree(*factory));
    stream.apply(packer, PARI::TEMP);
    packer.reset();
    return 0;
}
