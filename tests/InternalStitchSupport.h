// The machine's internal stitch folders for the tests that read them through the storage
// handler: where the authored files lie, a fresh data folder that holds what the build
// assembled, the entries the folders' catalogs list, and the machine's links a loaded
// combination is handed.
#pragma once

#include "cmake/TestSourceRoot.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/IMachineDefaultFactory.h"
#include "pattern_model/tests/USPTestSupport.h"
#include "persistence/PLA/CArchiveBasedDevice.h"
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/tests/PLAInternalDeviceTestTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace stitchsupport
{

inline const char* const STITCH_FOLDERS = "V/SEW_DATA/INTERN_SEW_STITCHES";

// The authored data in the source tree.
inline std::filesystem::path sourceData()
{
    const char* source = t52test::sourceRoot();
    return std::filesystem::path(source != nullptr ? source : ".") / "data";
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The emulator's configuration, the internal catalogs and the sewing data the build assembled
// next to the test program, copied into the data folder target.
inline void copyStitchData(const std::filesystem::path& target)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::read_symlink("/proc/self/exe").parent_path() / "AppData";
    ASSERT_TRUE(fs::exists(data / STITCH_FOLDERS)) << "the build assembles " << data;
    fs::copy_file(data / "EmulatorKR7_V28.45.90_1.xml", target / "EmulatorKR7_V28.45.90_1.xml");
    for (const fs::directory_entry& file : fs::directory_iterator(data / "V"))
        if (file.path().filename().string().rfind("INTERN_", 0) == 0)
            fs::copy_file(file.path(), target / "V" / file.path().filename());
    fs::copy(data / "V" / "SEW_DATA", target / "V" / "SEW_DATA", fs::copy_options::recursive);
}

struct SEntry
{
    RcHandle<SDDI::ILogicDeviceProvider> device;
    SDDI::CEntryHandle entry;
};

// The entries of every stitch folder device, by "<folder>/<entry>", with their devices. With
// expectFolderAnswer each device must answer its catalog with the folder alone.
inline std::map<std::string, SEntry> listEntries(const PLA::CPersistenceMGR::DeviceList& devices,
                                                 bool expectFolderAnswer)
{
    std::map<std::string, SEntry> entries;
    for (const auto& device : devices)
    {
        if (dynamic_cast<PLA::CArchiveBasedDevice*>(device.get()) == nullptr)
            continue;
        plaplaces::CAnswer answer;
        device->openCatalog(&answer);
        if (expectFolderAnswer)
        {
            EXPECT_EQ(answer.answers, std::vector<std::string>{"folder"}) << device->getName();
        }
        if (answer.folder.isNull())
            continue;
        std::vector<PCC::CCatalogNodeHandle> children;
        answer.folder->getSortedChildren(-1, true, children);
        for (const PCC::CCatalogNodeHandle& child : children)
            if (auto* entry = dynamic_cast<PCC::CCatalogEntry*>(child.get()))
                entries[device->getName() + "/" + entry->getName()] = {device,
                                                                       SDDI::CEntryHandle(entry)};
    }
    return entries;
}

// The machine's links as the processor hands them over: the machine default factory's, and
// the sewable range and snapshot mode it adds to the state outputs.
inline void machineLinks(USP::IMachineDefaultFactory& machine, USP::CCombination::LinkMap& inputs,
                         USP::CCombination::LinkMap& outputs)
{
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
    outputs[PARI::SEW_RANGE_SEWABLE] = USP::IOperandPtr(
        new USP::CControlLink(USPTest::makeParameter(PARI::SEW_RANGE_SEWABLE, 0, -10000, 10000)));
    outputs[PARI::SEW_SNAPSHOT_MODE] =
        USP::IOperandPtr(new USP::CControlLink(PARI::CParameterHandle(
            new PARI::CParameter(PARI::SEW_SNAPSHOT_MODE, new PARI::CVariant(false)))));
}

} // namespace stitchsupport
