// The stitch-pattern package on the road the sewing controller takes: a fresh data folder, the
// storage handler running, the package built by its manager. Every authored entry of the
// internal stitch folders is read through its folder's catalog reader into the manager's
// packer, inspected by an element-pointer walk, written back byte for byte, then prepared as
// the processor prepares a combination (initialised, the machine's links and a recording
// owner handed over, its scope processed in single mode) and reset. Destroying the manager
// leaves no parameter value behind; the sanitizer builds show that nothing else is left.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_model/USP/IErrorManager.h"
#include "pattern_model/USP/IMachineDefaultFactory.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_model/tests/USPTestSupport.h"
#include "pattern_processor/USP/IElementTreePacker.h"
#include "persistence/PLA/CArchiveBasedDevice.h"
#include "persistence/PLA/CCatalogLoader.h"
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/tests/PLAInternalDeviceTestTools.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "tests/InternalStitchSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace
{

namespace fs = std::filesystem;
using stitchsupport::readFile;
using stitchsupport::SEntry;

fs::path sourceStitches()
{
    return stitchsupport::sourceData() / stitchsupport::STITCH_FOLDERS;
}

// Per file "<folder>/<entry>": the counts of combinations, patterns, segments and actions and
// the titles of the combination and its patterns, as python3's own XML parser finds them.
std::map<std::string, std::string> inspectedByPython()
{
    const std::string script =
        "import os, sys, xml.etree.ElementTree as E\n"
        "top = sys.argv[1]\n"
        "for d in sorted(os.listdir(top)):\n"
        "  for f in sorted(os.listdir(os.path.join(top, d))):\n"
        "    r = E.parse(os.path.join(top, d, f)).getroot()\n"
        "    n = lambda k: sum(1 for e in r.iter() if e.tag == k or e.get('TYPE') == k)\n"
        "    t = [e.find('Title').text.strip('\\\"') for e in r.iter() if e.tag in ('Combination', "
        "'Pattern') and e.find('Title') is not None]\n"
        "    print(d + '/' + f + '|' + ' '.join(str(n(k)) for k in ('Combination', 'Pattern', "
        "'Segment', 'Action')) + '|' + '|'.join(t))\n";
    std::map<std::string, std::string> found;
    FILE* pipe = popen(
        ("cd / && python3 -c \"" + script + "\" " + sourceStitches().string() + " 2>&1").c_str(),
        "r");
    if (pipe == nullptr)
        return found;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
    {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        const std::size_t bar = text.find('|');
        found[text.substr(0, bar)] = bar == std::string::npos ? text : text.substr(bar + 1);
    }
    pclose(pipe);
    return found;
}

std::string titleOf(USP::AElement* element)
{
    std::string title;
    element->getTitle(title);
    return title;
}

// What the owner of the tree is told while the scope is processed.
class CRecordingOwner : public USP::IParameterNotifier
{
public:
    void changeControlLinkRange(const PARI::CParameterPtr& parameter, bool, bool, int, int,
                                int) override
    {
        note("control range", parameter);
    }
    bool changeControlLinkValue(const PARI::CParameterPtr& parameter, bool, bool, int, int,
                                int) override
    {
        note("control value", parameter);
        return true;
    }
    void changeStateOutputRange(const PARI::CParameterPtr& parameter, bool, bool, int, int,
                                int) override
    {
        note("output range", parameter);
    }
    void changeStateOutputValue(const PARI::CParameterPtr& parameter, bool, bool, int, int,
                                int) override
    {
        note("output value", parameter);
    }
    void stateOutputChanged(int id) override
    {
        calls.push_back("output changed " + std::to_string(id));
    }

    std::vector<std::string> calls;

private:
    void note(const char* what, const PARI::CParameterPtr& parameter)
    {
        calls.push_back(std::string(what) + " " +
                        std::to_string(parameter.isNull() ? -1 : parameter->getId()));
    }
};

class PatternPackageRoad : public plaplaces::CPlacesFixture
{
protected:
    void SetUp() override
    {
        plaplaces::CPlacesFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(stitchsupport::copyStitchData(folder.data()));
        PLA::CCatalogLoader::setImportPrefix(PLA::CPersistenceMGR::CATALOG_IMPORT_PREFIX);
        // The count is taken without a manager an earlier test in this process left: the
        // values it holds would be freed below and counted as this package's.
        USP::CUspManager::destroy();
        freeValuesBefore = PARI::CVariant::getPoolFreeCount();
    }
    void TearDown() override
    {
        stopHandler();
        USP::CUspManager::destroy();
        plaplaces::CPlacesFixture::TearDown();
    }

    // Counts and titles in the form python3 gives them, by an element-pointer walk in sewing
    // order; each container's repeat count and extents are checked on the way.
    static std::string inspect(const USP::AElementPtr& root, const std::string& name)
    {
        int counts[4] = {0, 0, 0, 0};
        std::string titles;
        USP::CElementPointer walk(root.get(), false);
        for (USP::AElement* element = walk.goToCombination(); element != nullptr;
             element = walk.goToNext())
        {
            const int type = element->getType();
            if (type < 1 || type > 4)
            {
                ADD_FAILURE() << name << ": level " << type;
                break;
            }
            ++counts[type - 1];
            if (type <= 2)
                titles += "|" + titleOf(element);
            if (type == 4)
                continue;
            const int repeat = element->getRepeatCount();
            EXPECT_TRUE(repeat >= 0 && repeat <= 9999) << name << " " << titleOf(element);
            const float minX = element->getMinX();
            const float maxX = element->getMaxX();
            EXPECT_TRUE(std::isfinite(minX) && std::isfinite(maxX) && minX <= maxX)
                << name << " " << titleOf(element) << " " << minX << " " << maxX;
            EXPECT_FLOAT_EQ(element->getExtentX(), maxX - minX) << name;
        }
        return std::to_string(counts[0]) + " " + std::to_string(counts[1]) + " " +
               std::to_string(counts[2]) + " " + std::to_string(counts[3]) + titles;
    }

    // The repeat count a container's own count property gives: 0 stands for endless.
    static int ownRepeatCount(USP::AElement* element, int id)
    {
        PARI::CParameterHandle count;
        element->getOwnProperty(count, id);
        if (count.isNull())
            return 0;
        const int32_t value = count->getValue(PARI::TEMP, true)->getLong();
        return value == 0 ? 9999 : value;
    }

    std::string writeXml(USP::IElementTreePacker& packer)
    {
        std::string text;
        SERI::CTextFileOutput out(RcPtr<BTI::ITypedWriter>(new SERI::CStringBufferWriter(&text)),
                                  SERI::CTextFileOutput::eXml);
        out.writeComplexType(packer);
        out.flush();
        EXPECT_TRUE(out.isOk());
        return text;
    }

    static void handMachineLinks(USP::CCombination& combination,
                                 USP::IMachineDefaultFactory& machine)
    {
        USP::CCombination::LinkMap inputs;
        USP::CCombination::LinkMap outputs;
        stitchsupport::machineLinks(machine, inputs, outputs);
        combination.setMachineControlInputs(inputs);
        combination.setMachineStateOutputs(outputs);
    }

    uint32_t freeValuesBefore = 0;
    USPTest::CRecordingErrorHandler errors;
};

TEST_F(PatternPackageRoad, EveryEntryIsLoadedInspectedWrittenBackPreparedAndReset)
{
    const std::map<std::string, std::string> expected = inspectedByPython();
    ASSERT_FALSE(expected.empty());

    USP::CUspManager* manager = USP::CUspManager::getInstance();
    manager->getErrorManager()->setErrorHandler(&errors);
    USP::IElementTreePacker* packer = manager->getPacker();
    {
        startHandler();
        const PLA::CPersistenceMGR::DeviceList devices =
            PLA::CPersistenceMGR::createInternalDevices(handler.get());
        const std::map<std::string, SEntry> entries = stitchsupport::listEntries(devices, false);
        std::vector<std::string> names;
        for (const auto& [name, entry] : entries)
            names.push_back(name);
        std::vector<std::string> files;
        for (const auto& [name, inspection] : expected)
            files.push_back(name);
        ASSERT_EQ(names, files) << "every authored file is an entry of its folder";

        for (const auto& [name, entry] : entries)
        {
            SCOPED_TRACE(name);
            errors.reports.clear();
            packer->reset();
            plaplaces::CAnswer answer;
            entry.device->openReader(entry.entry, &answer);
            ASSERT_FALSE(answer.reader.isNull());
            ASSERT_TRUE(answer.reader->readObject(packer));
            EXPECT_TRUE(errors.reports.empty()) << errors.reports.front();

            USP::AElementPtr root;
            packer->getCombination(root);
            ASSERT_FALSE(root.isNull());
            ASSERT_EQ(root->getType(), 1);
            EXPECT_EQ(inspect(root, name), expected.at(name));
            EXPECT_EQ(root->getRepeatCount(),
                      ownRepeatCount(root.get(), PARI::SEW_COMBINATION_REPEAT_COUNT));
            for (int p = 0; p < root->getChildCount(); ++p)
                EXPECT_EQ(root->getChild(p)->getRepeatCount(),
                          ownRepeatCount(root->getChild(p), PARI::SEW_PATTERN_REPEAT_COUNT));
            EXPECT_EQ(writeXml(*packer), readFile(sourceStitches() / name)) << "written back";

            CRecordingOwner owner;
            auto* combination = static_cast<USP::CCombination*>(root.get());
            root->initialize();
            handMachineLinks(*combination, *manager->getMachineDefaultFactory());
            root->setOwner(&owner);
            EXPECT_TRUE(root->processScope(true, true, false));
            EXPECT_TRUE(errors.reports.empty()) << errors.reports.front();
            EXPECT_TRUE(root->reset(true, false));
            root->setOwner(nullptr);
            combination->setMachineControlInputs({});
            combination->setMachineStateOutputs({});
        }
        packer->reset();
        stopHandler();
        handler.reset();
    }

    USP::CUspManager::destroy();
    EXPECT_FALSE(USP::CUspManager::exists());
    EXPECT_EQ(PARI::CVariant::getPoolFreeCount(), freeValuesBefore)
        << "the package leaves no parameter value behind";
}

} // namespace
