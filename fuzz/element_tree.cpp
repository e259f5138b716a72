// Fuzz target: a stored element tree (an "ElementTreePacker") over arbitrary bytes, as XML when
// the bytes start like XML and in the binary form otherwise. Any input must end in a tree or an
// error: never a crash, a hang or a leak. A tree that loads is initialised and level-checked
// (every child one level below its parent, its parent link set), walked in sewing order,
// written in both forms and read again without error.
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementFactory.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/COperandFactory.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

bool readTree(USP::CElementTreePacker& packer, const std::string& bytes, bool xml)
{
    std::vector<SERI::IReference*> references;
    if (xml)
    {
        SERI::CStringBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
        SERI::CXML2ObjStreamer streamer(&reader, &references);
        streamer.stream(static_cast<SERI::IComplexType&>(packer));
        return streamer.getState() == SERI::IStreamer::eOk;
    }
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
    SERI::CByteStream2Obj streamer(&reader, &references);
    streamer.stream(static_cast<SERI::IComplexType&>(packer));
    return streamer.getState() == SERI::IStreamer::eOk;
}

std::string writeTree(USP::CElementTreePacker& packer, bool xml)
{
    std::string bytes;
    std::vector<SERI::IReference*> references;
    bool ok = false;
    if (xml)
    {
        SERI::CStringBufferWriter writer(&bytes);
        SERI::CObj2XMLStreamer streamer(&writer, &references);
        streamer.stream(static_cast<SERI::IComplexType&>(packer));
        streamer.flush();
        ok = streamer.isOk();
    }
    else
    {
        SERI::CBinaryBufferWriter writer(&bytes);
        SERI::CObj2ByteStream streamer(&writer, &references);
        streamer.stream(static_cast<SERI::IComplexType&>(packer));
        streamer.flush();
        ok = streamer.isOk();
    }
    if (!ok)
        __builtin_trap();
    return bytes;
}

void checkLevels(USP::AElement* root)
{
    USP::CElementPointer walk(root, false);
    for (USP::AElement* element = walk.goToNext(); element != nullptr; element = walk.goToNext())
    {
        for (int i = 0; i < element->getChildCount(); ++i)
        {
            USP::AElement* child = element->getChild(i);
            if (child == nullptr || child->getType() != element->getType() + 1 ||
                child->getParent() != element)
                __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        OSSWin32::COSServiceMGR::installDefault();
        USP::COperandFactory::createInstance();
        USP::CElementFactory::create();
        USP::CElementFactory::getInstance()->setOperandFactory(USP::COperandFactory::getInstance());
        return true;
    }();
    (void)ready;
    if (size == 0 || size > (1u << 20))
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool xml = bytes.find('<') < 8;
    USP::CElementTreePacker packer;
    packer.setElementFactory(USP::CElementFactory::getInstance());
    if (!readTree(packer, bytes, xml))
        return 0;
    USP::AElementPtr root;
    packer.getCombination(root);
    if (root.isNull() || root->getType() != 1)
        __builtin_trap();
    checkLevels(root.get());
    for (bool form : {true, false})
    {
        const std::string written = writeTree(packer, form);
        USP::CElementTreePacker again;
        again.setElementFactory(USP::CElementFactory::getInstance());
        if (!readTree(again, written, form))
            __builtin_trap();
    }
    return 0;
}
