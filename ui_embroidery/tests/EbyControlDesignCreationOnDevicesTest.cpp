// The design creation of the embroidery control over the machine's own storage: a copy of the data
// folder the build assembles, the storage device manager on its "SDD" thread, the persistence
// manager on its "PLA" thread with the internal devices it registers ("EmbroideryUserDesigns",
// "MyDesign", ...), and the embroidery card "EBY_PC_CARD" of that folder holding the sample motifs
// as DST files with their INF thread files. Designs are read from the
// card and saved through the devices' own writers, so what the tests compare is the bytes on
// disk, read by python3 and ImageMagick. The screen's card key is the catalog acquiring the card,
// as the key does.
#include "ui_embroidery/tests/EbyControlTestSupport.h"

#include "embroidery/tests/UEPTestSupport.h"
#include "persistence/FSAI/IArchiveAccess.h"
#include "persistence/PLA/CCatalogLoader.h"
#include "persistence/PLA/CFlashFileArchive.h"
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/SDD/CDeviceMGR.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "persistence/SDDWin32/CWin32FsDevice.h"
#include "platform/win/tests/WinFileFaults.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/tests/MSBTestSupport.h"
#include "serialisation/BTI/CByteArray.h"
#include "ui_embroidery/UICEby/CUICEbyEndlessEby.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ebydevices
{

using Control = UICEby::CUICEbyControl;
using Design = UICEby::CUICEbyCombinedDesign;
using Lines = std::vector<std::string>;

namespace fs = std::filesystem;

// An independent EXP reader, written from the format: two signed bytes a record, a move by
// (dx, dy) that stitches; 0x80 0x04 makes the next record a jump, 0x80 0x01 a colour change;
// 0x80 0x80 and its record separate two designs and do not move; 0x80 0x81 ends the data. One
// line "x y kind" per record from the start (0, 0): "s" stitch, "j" jump, "c" colour change;
// the last line "end" when the end was found.
const char* const kPythonExpReader = R"PY(
import sys
data = open(sys.argv[1], 'rb').read()
def signed(b): return b - 256 if b > 127 else b
x = y = 0
i = 0
out = []
kind = 's'
while i + 1 < len(data):
    b1, b2 = data[i], data[i + 1]
    i += 2
    if b1 == 0x80 and kind == 's':
        if b2 == 0x04: kind = 'j'; continue
        if b2 == 0x01: kind = 'c'; continue
        if b2 == 0x80: i += 2; continue
        if b2 == 0x81: out.append('end'); break
        out.append('bad %d' % b2); break
    x += signed(b1); y += signed(b2)
    out.append('%d %d %s' % (x, y, kind))
    kind = 's'
print('\n'.join(out))
)PY";

// The DST's positions and kinds from the start (its first record's "-" left out), as the EXP
// reader lists them, with the end line.
Lines dstAsExpLines(const fs::path& dst)
{
    Lines lines;
    for (const UEPTest::SDstPoint& p : UEPTest::readDstWithPython(dst))
        if (p.kind != '-')
            lines.push_back(std::to_string(p.x) + " " + std::to_string(p.y) + " " + p.kind);
    lines.emplace_back("end");
    return lines;
}

Lines expLines(const fs::path& exp)
{
    std::istringstream text(UEPTest::runPython(kPythonExpReader, exp.string()));
    Lines lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

// What a folder holds on disk: its file names and sizes, sorted; nothing when it is missing.
Lines onDisk(const fs::path& folder)
{
    Lines names;
    if (!fs::exists(folder))
        return names;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(file.path(), folder).string() + " " +
                        (file.is_regular_file() ? std::to_string(file.file_size()) : "dir"));
    std::sort(names.begin(), names.end());
    return names;
}

class EbyControlDesignCreationOnDevices : public ebytest::CControlFixture
{
protected:
    void SetUp() override
    {
        ebytest::CControlFixture::SetUp();
        eeprom->words[Control::kResumeIndexWord] = -1;
        const fs::path built = fs::read_symlink("/proc/self/exe").parent_path() / "AppData";
        ASSERT_TRUE(fs::exists(built / "V")) << "the build assembles " << built;
        fs::copy(built, folder.data(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        card = fs::path(folder.data()) / "EBY_PC_CARD";
        fs::remove_all(card);
        fs::create_directories(card);
        ebytest::writeDstMotifs(card);
        myDesign = fs::path(folder.data()) /
                   "V/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign";
        myDesignBefore = onDisk(myDesign);

        SDD::CDeviceMGR::create();
        PLA::CCatalogLoader::setImportPrefix(PLA::CPersistenceMGR::CATALOG_IMPORT_PREFIX);
        FSAI::IArchiveAccess::registerArchiveCreator(1, &PLA::CFlashFileArchive::create);
        pla = std::make_unique<MSGITest::CTestThread>("PLA", 0);
        pla->run([this] {
            persistence = std::make_unique<PLA::CPersistenceMGR>();
            persistence->setThread(pla->get());
            persistence->doCreateSubSystem();
            ASSERT_TRUE(persistence->doResolveRelations());
            persistence->doInitialize(new SYMI::CStepToken(&steps));
        });
        SDDWin32::createDevices();
        OXF::waitAllIdle();
        ASSERT_EQ(steps.failed.load(), 0);

        bus = std::make_unique<ebytest::CBusRecorder>();
        onUIThread([this] {
            catalog = new UICUtil::CUIStorageDeviceCatalog();
            catalog->createThings();
            ASSERT_TRUE(catalog->setThread(uiThread()));
            catalog->resolveRelations();
            catalog->initialize(
                UICI::CUIConfirmation::create(static_cast<UICI::IUIConfirmationCB*>(nullptr)));
            catalog->setCatalogCB(control);
            control->getSelectorModel()->addObserver(&pages);
        });
        initialize(true);
        showDevice("EBY_PC_CARD");
        module->take();
        bus->take();
    }
    void TearDown() override
    {
        if (catalog)
            onUIThread([this] {
                control->getSelectorModel()->removeObserver(&pages);
                catalog->deInitialize(
                    UICI::CUIConfirmation::create(static_cast<UICI::IUIConfirmationCB*>(nullptr)));
                catalog->terminate();
            });
        OXF::waitAllIdle();
        SDDWin32::destroyDevices();
        if (pla)
        {
            pla->run([this] {
                if (persistence)
                    persistence->doPrepareTerminate(new SYMI::CStepToken(&steps));
            });
            OXF::waitAllIdle();
        }
        SDDI::IDeviceMGR::deleteInstance();
        bus.reset();
        OXF::waitAllIdle();
        if (pla)
        {
            pla->run([this] {
                if (persistence)
                    persistence->setThread(nullptr);
                persistence.reset();
            });
            pla.reset();
        }
        ebytest::CControlFixture::TearDown();
    }

    // The catalog shows the device, as the screen's device keys make it.
    void showDevice(const char* name)
    {
        onUIThread([this, name] { catalog->acquireDevice(name, {}, true); });
        OXF::waitAllIdle();
    }
    // The user touches the listed entry of that name.
    void touch(const std::string& name)
    {
        SDDI::CEntryHandle chosen;
        onUIThread([&] {
            for (int i = 0; i <= static_cast<int>(catalog->getMaximum()); ++i)
                if (catalog->getNodeAt(i)->getName() == name)
                    chosen = SDDI::CEntryHandle(
                        static_cast<PCC::CCatalogEntry*>(catalog->getNodeAt(i).get()));
        });
        ASSERT_FALSE(chosen.isNull()) << name << " is not listed";
        onUIThread([&] { control->visitEntry(PCC::CCatalogEntryConstHandle(chosen.get())); });
        OXF::waitAllIdle();
    }
    // "Star.dst" from the card, loaded for editing.
    void chooseStarFromTheCard()
    {
        touch("Star.dst");
        ASSERT_TRUE(in("editDesign"));
        EXPECT_EQ(pages.take(), (std::vector<int>{28, 6}));
    }
    void post(void (Control::*operation)())
    {
        onControl([&](Control& c) { (c.*operation)(); });
    }
    std::vector<std::string> designNames()
    {
        std::vector<std::string> names;
        onDesign([&](Design& d) {
            for (int i = 0; i < d.getDesignCount(); ++i)
            {
                const char* name = combined().getDesign(static_cast<unsigned short>(i))->getName();
                names.emplace_back(name != nullptr ? name : "");
            }
        });
        return names;
    }

    PegKit kit;
    fs::path card;
    fs::path myDesign;
    Lines myDesignBefore;
    std::unique_ptr<MSGITest::CTestThread> pla;
    std::unique_ptr<PLA::CPersistenceMGR> persistence;
    MSBTest::CStepCB steps;
    std::unique_ptr<ebytest::CBusRecorder> bus;
    ebytest::CPages pages;
};

// Saving as new into "MyDesign": the design from the card lands as one new EXP file whose every
// position and kind is the card's DST's, as two readers of the formats list them; its entry
// keeps a thumbnail that ImageMagick decodes as a BMP and the thread list, is not read-only, and
// the run mode may change again.
TEST_F(EbyControlDesignCreationOnDevices, ADesignSavedAsNewReadsBackAsExpWithItsThumbnail)
{
    chooseStarFromTheCard();
    showDevice("EmbroideryUserDesigns");
    post(&Control::postSaveDesign);
    ASSERT_TRUE(in("saveDesign"));
    onUIThread([this] { EXPECT_STREQ(catalog->getDeviceName(), "MyDesign"); });
    bus->take();
    post(&Control::postSaveDesign);
    EXPECT_TRUE(in("editDesign"));
    EXPECT_EQ(bus->take(), (std::vector<std::string>{"MsgAllowChangeRunMode false",
                                                     "MsgAllowChangeRunMode true"}));

    Lines files;
    for (const std::string& file : onDisk(myDesign))
        if (std::find(myDesignBefore.begin(), myDesignBefore.end(), file) == myDesignBefore.end())
            files.push_back(file);
    ASSERT_EQ(files.size(), 1u) << ::testing::PrintToString(files);
    const std::string name = files[0].substr(0, files[0].find(' '));
    EXPECT_EQ(fs::path(name).extension(), ".exp");
    EXPECT_EQ(expLines(myDesign / name), dstAsExpLines(card / "Star.dst"));

    SDDI::CSynchronousStorageDeviceCatalog stored("MyDesign");
    ASSERT_FALSE(stored.getRootFolder().isNull());
    const SDDI::CEntryHandle entry = stored.findEntryByProperty(
        stored.getRootFolder(), PARI::CParameterPtr(new PARI::CParameter(
                                    PARI::TAV_CATALOG_NODE_NAME, new PARI::CVariant(name))));
    ASSERT_FALSE(entry.isNull());
    const PARI::CParameterPtr thumbnail = entry->getProperty(PARI::TAV_THUMBNAIL);
    ASSERT_TRUE(PARI::CParameter::hasValue(thumbnail, PARI::TEMP, true));
    const BTI::CByteArray* bytes = thumbnail->getValue(PARI::TEMP, true)->getByteArray();
    ASSERT_NE(bytes, nullptr);
    // The system's picture stream: its tag "bmp", then the BMP file.
    const std::string stream(reinterpret_cast<const char*>(bytes->getData()), bytes->getSize());
    ASSERT_EQ(stream.rfind("bmp", 0), 0u);
    const fs::path bmp = fs::path(folder.root) / "thumbnail.bmp";
    std::ofstream(bmp, std::ios::binary) << stream.substr(3);
    std::string identified;
    if (FILE* pipe = popen(("identify -format '%m %w %h' '" + bmp.string() + "'").c_str(), "r"))
    {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            identified += buffer;
        pclose(pipe);
    }
    std::istringstream fields(identified);
    std::string format;
    int width = 0;
    int height = 0;
    fields >> format >> width >> height;
    // ImageMagick names the BMP's version ("BMP3" for the Windows 3 header).
    EXPECT_EQ(format.rfind("BMP", 0), 0u) << identified;
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    // The thread list goes with it, for the catalog's colour view.
    EXPECT_TRUE(PARI::CParameter::hasValue(entry->getProperty(PARI::EBY_DESIGN_COLOR_INFORMATION),
                                           PARI::TEMP, true));
    const PARI::CParameterPtr readOnly = entry->getProperty(PARI::TAV_CATALOG_IS_READ_ONLY);
    ASSERT_TRUE(PARI::CParameter::hasValue(readOnly, PARI::TEMP, true));
    EXPECT_FALSE(readOnly->getValue(PARI::TEMP, true)->getBool());
}

// The card is full when the design is written: the user is told with the bus message box, the
// failure is traced with the entry's name, and the card holds what it held before.
TEST_F(EbyControlDesignCreationOnDevices, AFullCardSaysSoAndKeepsWhatItHeld)
{
    chooseStarFromTheCard();
    post(&Control::postSaveDesign);
    ASSERT_TRUE(in("saveDesign"));
    onUIThread([this] { EXPECT_STREQ(catalog->getDeviceName(), "EBY_PC_CARD"); });
    bus->take();
    const Lines before = onDisk(card);
    CMDITest::CZoneTraces traces({"UICEby"});
    {
        winfaults::CFullDisk full(winfaults::CFullDisk::eRefuseWrite, 0);
        post(&Control::postSaveDesign);
    }
    EXPECT_TRUE(in("editDesign"));
    EXPECT_EQ(bus->take(), (std::vector<std::string>{
                               "MsgAllowChangeRunMode false", "MsgAllowChangeRunMode true",
                               "MsgUIMessageBox Not enough free Storage-Space! Can NOT save "
                               "Design! | TAV_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE"}));
    const Lines lines = traces.take();
    ASSERT_EQ(lines.size(), 1u);
    // The card proposes "a" and a counter from 1, with the designs' ".exp".
    EXPECT_NE(lines[0].find("could not be written to a1.exp"), std::string::npos) << lines[0];
    EXPECT_EQ(onDisk(card), before);
}

// Escape while the changed stitch settings are recalculated stops the recalculation through its
// stop handle, once, and the screen is back at editing.
TEST_F(EbyControlDesignCreationOnDevices, EscapeStopsTheStitchSettingsRecalculation)
{
    chooseStarFromTheCard();
    ebytest::SStopHandle handle;
    manager->combined.endlessRecalculation = &handle;
    post(&Control::postChangeStitchSettings);
    post(&Control::postOK);
    EXPECT_TRUE(in("apply"));
    EXPECT_EQ(pages.take(), (std::vector<int>{24, 21}));
    EXPECT_EQ(handle.stops, 0);
    post(&Control::postEscape);
    EXPECT_TRUE(in("editDesign"));
    EXPECT_EQ(handle.stops, 1);
    EXPECT_EQ(pages.take(), std::vector<int>{6});
    manager->combined.endlessRecalculation = nullptr;
}

// Filling the hoop endlessly: once its recalculation ends, the re-hooping markers (the default
// two positions) are designs of their own beside the design from the card.
TEST_F(EbyControlDesignCreationOnDevices, TheEndlessFillAddsItsMarkersToTheDesign)
{
    std::unique_ptr<UICEby::CUICEbyEndlessEby> endless;
    onUIThread([&] {
        endless = std::make_unique<UICEby::CUICEbyEndlessEby>(design, hoop);
        ASSERT_TRUE(endless->createThings());
        control->setEndlessEby(endless.get());
    });
    chooseStarFromTheCard();
    ASSERT_EQ(designNames().size(), 1u);
    post(&Control::postEndlessEbyFillHoop);
    EXPECT_EQ(pages.take(), std::vector<int>{27});
    post(&Control::postOK);
    EXPECT_TRUE(in("editDesign"));
    EXPECT_EQ(pages.take(), (std::vector<int>{21, 6}));
    const std::vector<std::string> names = designNames();
    const std::string marker = UICEby::CUICEbyEndlessEby::kMarkerDesignName;
    EXPECT_EQ(names.size(), 3u) << ::testing::PrintToString(names);
    EXPECT_EQ(std::count(names.begin(), names.end(), marker), 2);
    onUIThread([&] {
        control->setEndlessEby(nullptr);
        endless.reset();
    });
}

} // namespace ebydevices
