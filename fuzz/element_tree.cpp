// Fuzz target: a stored element tree (an "ElementTreePacker") over arbitrary bytes, as XML when
// the bytes start like XML and in the binary form otherwise. Any input must end in a tree or an
// error: never a crash, a hang or a leak. A tree that loads is initialised and level-checked
// (every child one level below its parent, its parent link set), walked in sewing order,
// written in both forms and read again without error. Then it is prepared as the processor
// prepares a combination: initialised, handed the machine's links and an owner, its scope
// processed in single and in combination mode, and reset; the package comes from its manager.
// Then a bounded number of stitch commands is taken through the plain and the dual-layered
// sequences. Finally a processor processes the tree and takes its visual stitch snapshot, of
// the whole combination and of its first pattern, with a needle-bar range to check.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CElementFactory.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/COperandFactory.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_model/USP/IMachineDefaultFactory.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "pattern_processor/USP/CProcessor.h"
#include "runtime/MSBI/CSewCombinationStitches.h"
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

// An owner that takes every value it is offered.
class CAcceptingOwner : public USP::IParameterNotifier
{
public:
    void changeControlLinkRange(const PARI::CParameterPtr&, bool, bool, int, int, int) override {}
    bool changeControlLinkValue(const PARI::CParameterPtr&, bool, bool, int, int, int) override
    {
        return true;
    }
    void changeStateOutputRange(const PARI::CParameterPtr&, bool, bool, int, int, int) override {}
    void changeStateOutputValue(const PARI::CParameterPtr&, bool, bool, int, int, int) override {}
    void stateOutputChanged(int) override {}
};

// The machine's links as the processor hands them over: the machine default factory's, and
// the sewable range and snapshot mode it adds to the state outputs.
void handMachineLinks(USP::CCombination& combination, USP::IMachineDefaultFactory& machine)
{
    USP::CCombination::LinkMap inputs;
    USP::CCombination::LinkMap outputs;
    PARI::CParameterIdSet keys;
    std::vector<int32_t> ids;
    machine.getMachineControlInputKeys(keys);
    keys.toIds(ids);
    for (int32_t id : ids)
        inputs[id] = machine.getMachineControlInput(id);
    machine.getMachineStateOutputKeys(keys);
    keys.toIds(ids);
    for (int32_t id : ids)
        outputs[id] = machine.getMachineStateOutput(id);
    outputs[PARI::SEW_RANGE_SEWABLE] =
        USP::IOperandPtr(new USP::CControlLink(PARI::CParameterHandle(
            new PARI::CParameter(PARI::SEW_RANGE_SEWABLE, new PARI::CVariant(0.0F),
                                 new PARI::CVariant(-10000.0F), new PARI::CVariant(10000.0F)))));
    outputs[PARI::SEW_SNAPSHOT_MODE] =
        USP::IOperandPtr(new USP::CControlLink(PARI::CParameterHandle(
            new PARI::CParameter(PARI::SEW_SNAPSHOT_MODE, new PARI::CVariant(false)))));
    combination.setMachineControlInputs(inputs);
    combination.setMachineStateOutputs(outputs);
}

// Processes the tree's scope in single and in combination mode, resetting it after each.
void prepare(const USP::AElementPtr& root)
{
    USP::IMachineDefaultFactory* machine =
        USP::CUspManager::getInstance()->getMachineDefaultFactory();
    auto* combination = static_cast<USP::CCombination*>(root.get());
    CAcceptingOwner owner;
    root->initialize();
    handMachineLinks(*combination, *machine);
    root->setOwner(&owner);
    PARI::CParameter* mode =
        machine->getMachineControlInput(PARI::SEW_MODE_IS_COMBINATION)->getParameter().get();
    for (bool combinationMode : {false, true})
    {
        mode->setTempValue(new PARI::CVariant(combinationMode));
        root->processScope(true, true, false);
        root->reset(true, false);
    }
    mode->clearLayer(PARI::TEMP);
    root->setOwner(nullptr);
    combination->setMachineControlInputs({});
    combination->setMachineStateOutputs({});
}

// Takes a bounded number of commands through the plain and the dual-layered sequences.
void walk(const USP::AElementPtr& root)
{
    for (bool dualLayered : {false, true})
    {
        USP::CProcessor::CCommandIterator iterator;
        iterator.getPosition().update(root.get());
        iterator.rewind(-1, -1, -1, true);
        for (int i = 0; i < 2000; ++i)
        {
            USP::CCommandPtr command;
            bool lastPattern = false;
            bool lastAction = false;
            bool lastActionOfPattern = false;
            if (dualLayered)
                iterator.getNextDualLayeredCommand(command, true, lastPattern, lastAction,
                                                   lastActionOfPattern);
            else
                iterator.getNextCommand(command, true, false, lastPattern, lastAction,
                                        lastActionOfPattern);
            if (command.isNull())
                break;
        }
    }
}

void snapshot(const USP::AElementPtr& root)
{
    USP::CProcessor processor;
    processor.setMachineDefaultFactory(USP::CUspManager::getInstance()->getMachineDefaultFactory());
    processor.start(false);
    if (!processor.setCombination(root) || !processor.process(false))
        return;
    PARI::CParameterPtr range(new PARI::CParameter(
        PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE, new PARI::CVariant(std::vector<double>{-2.0, 2.0})));
    for (int pattern : {-1, 0})
    {
        MSBI::CSewCombinationStitchesPtr records(new MSBI::CSewCombinationStitches);
        bool inRange = true;
        processor.getVisualStitchSnapshot(pattern, -1, records.get(), range, &inRange, nullptr,
                                          nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        OSSWin32::COSServiceMGR::installDefault();
        USP::CUspManager::create();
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
    // An empty packer element ("<ElementTreePacker ID=.../>") is taken as it stands, without
    // its content being read: a fresh packer then holds no combination, and there is nothing to
    // take further.
    if (root.isNull())
        return 0;
    if (root->getType() != 1)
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
    prepare(root);
    walk(root);
    snapshot(root);
    return 0;
}
