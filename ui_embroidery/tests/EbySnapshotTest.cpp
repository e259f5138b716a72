// The embroidery snapshot of the combined design model on a data folder of its own: the two
// files as outside tools read them, the restore into a fresh model, the failures that must leave
// the model as it was, a full disk and a power cut while saving, and the restore from memory that
// ends a stitch-out whatever happened to the files.
//
// The designs are the DST motifs of the project's own tool, loaded through a catalog reader with
// their INF threads, placed in a rectangular hoop 1 of 1000 x 1000 and moved by (37, -23), so
// that no position is where loading put it.
#include "ui_embroidery/UICEby/CUICEbyControl.h"
#include "ui_embroidery/tests/EbyDesignTestSupport.h"
#include "ui_embroidery/tests/EbyEepromSupport.h"

#include "embroidery/UEPI/IStitchCoord.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IThreadData.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "platform/win/WinFileCalls.h"
#include "platform/win/tests/WinFileFaults.h"
#include "platform/win/tests/WinTestFolder.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ebysnapshot
{

using Design = UICEby::CUICEbyCombinedDesign;
using Points = std::vector<std::pair<int, int>>;

const char* const DAT = "ebysnapshot.dat";
const char* const XML = "ebysnapshot.xml";
const char* const PENDING = "ebysnapshot.next";

// What a user sees of the designs: every stitch's position and every colour block's thread.
struct SDesigns
{
    Points stitches;
    std::vector<std::string> threads;
    bool operator==(const SDesigns&) const = default;
};

// What a restart restores: the answer (the hoop, or -1) and the designs.
struct SSeen
{
    int hoop;
    SDesigns designs;
    bool operator==(const SSeen&) const = default;
};

class EbySnapshot : public ebytest::CCombinedDesignFixture
{
protected:
    void SetUp() override
    {
        CCombinedDesignFixture::SetUp();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        ebytest::writeDstMotifs(motifs.path);
        selectRectangularHoop(1000, 1000);
    }
    void TearDown() override
    {
        CCombinedDesignFixture::TearDown();
        FSAI::IAbstractFactory::deleteInstance();
    }

    // The motif replaces the designs in the hoop through a catalog reader, then moves; hoop 1.
    void loadMoved(const std::string& name)
    {
        const std::string bytes = UEPTest::readFile(motifs.path / name);
        const std::string threads =
            UEPTest::readFile((motifs.path / name).replace_extension(".inf"));
        ASSERT_FALSE(threads.empty());
        onDesign([&](Design& d) {
            RcHandle<PCC::CCatalogEntry> entry(new PCC::CCatalogEntry(name.c_str(), nullptr));
            entry->setProperty(PARI::CParameterPtr(
                new PARI::CParameter(PARI::EBY_DESIGN_COLOR_INFORMATION,
                                     new PARI::CVariant(new BTI::CByteArray(
                                         threads.data(), static_cast<uint16_t>(threads.size()))))));
            RcHandle<SDDI::CDeviceCatalogReader> reader(new UEPTest::CBytesReader(bytes));
            ASSERT_NE(d.loadAndAddDesign(true, reader, entry, 0), nullptr) << name;
            d.applyTransformation(Design::eMoveX, 37.0f, 0.0f);
            d.applyTransformation(Design::eMoveY, -23.0f, 0.0f);
        });
        // Loading chose a hoop for the design; the snapshot is taken in hoop 1.
        selectHoop(1);
    }
    SDesigns designs()
    {
        SDesigns seen;
        onUIThread([&] {
            UEPI::CIteratorAccess<UEPI::IStitchIterator> nodes = combined().createStitchIterator();
            while (UEPI::IStitchCoord* node = nodes->next())
                if (node->isStitch())
                {
                    float x = 0, y = 0;
                    node->getPosition(x, y);
                    seen.stitches.emplace_back(int(x), int(y));
                }
            for (unsigned short i = 0; UEPI::IStopLayer* layer = combined().getStopLayer(i); ++i)
                seen.threads.push_back(layer->getThreadData()->getName());
        });
        return seen;
    }
    // The first stitch of the design at that place.
    std::pair<int, int> firstStitchOf(int index)
    {
        std::pair<int, int> first{0, 0};
        onUIThread([&] {
            UEPI::CIteratorAccess<UEPI::IStitchIterator> nodes =
                combined().getDesign(static_cast<unsigned short>(index))->createStitchIterator();
            while (UEPI::IStitchCoord* node = nodes->next())
                if (node->isStitch())
                {
                    float x = 0, y = 0;
                    node->getPosition(x, y);
                    first = {int(x), int(y)};
                    return;
                }
        });
        return first;
    }
    int selectedHoop()
    {
        int index = 0;
        onHoop([&](Hoop& h) { index = h.getSelectedHoop(); });
        return index;
    }
    void selectHoop(int index)
    {
        onHoop([&](Hoop& h) { h.setSelectedHoop(index, true); });
    }
    bool save()
    {
        bool kept = false;
        onDesign([&](Design& d) { kept = d.saveSnapshot(); });
        return kept;
    }
    // The answer and whether designs came back; from memory with saved.
    std::pair<int, bool> restore(bool saved = false)
    {
        std::pair<int, bool> answer{0, false};
        onDesign([&](Design& d) {
            answer.first =
                saved ? d.restoreSavedSnapshot(&answer.second) : d.restoreSnapshot(&answer.second);
        });
        return answer;
    }

    std::string file(const char* name) const { return folder.read("AppData/" + std::string(name)); }
    bool has(const char* name) const { return folder.has("AppData/" + std::string(name)); }
    void put(const char* name, const std::optional<std::string>& bytes)
    {
        std::filesystem::remove(folder.data() + "/" + name);
        if (bytes)
            folder.write("AppData/" + std::string(name), *bytes);
    }
    // The numbers between the frame of the position file.
    std::string positionNumbers()
    {
        std::string text = file(XML);
        const std::string start = "<OBJECT>\r\n", end = "</OBJECT>\r\n";
        EXPECT_EQ(text.rfind(start, 0), 0u) << text;
        EXPECT_GE(text.size(), start.size() + end.size());
        EXPECT_EQ(text.substr(text.size() - end.size()), end);
        return text.substr(start.size(), text.size() - start.size() - end.size());
    }
    // The generation the designs' file carries: its second 32-bit integer, least significant
    // byte first.
    int32_t generation() const
    {
        const std::string dat = file(DAT);
        EXPECT_GE(dat.size(), 8u);
        if (dat.size() < 8)
            return 0;
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(dat[4 + i]);
        return static_cast<int32_t>(value);
    }
    std::string numbers(int hoop, std::pair<int, int> at) const
    {
        return "3 " + std::to_string(generation()) + " " + std::to_string(hoop) + " " +
               std::to_string(at.first) + " " + std::to_string(at.second) + " ";
    }
    int run(const std::string& command) { return std::system(command.c_str()); }
    // A fresh model restores from the files, as after a restart.
    SSeen restart()
    {
        renew();
        const int hoop = restore().first;
        return SSeen{hoop, designs()};
    }
    // The files of one whole save in place, and no designs waiting under the other name.
    void putPair(const std::string& dat, const std::string& xml)
    {
        put(DAT, dat);
        put(XML, xml);
        put(PENDING, std::nullopt);
    }
    // A snapshot file with its generation blanked: bytes 4 to 7 of the designs' file, the second
    // number of the position file.
    static std::string withoutGeneration(std::string bytes, bool position)
    {
        if (!position)
            return bytes.size() >= 8 ? bytes.replace(4, 4, 4, '\0') : bytes;
        const size_t version = bytes.find("3 ");
        const size_t end = bytes.find(' ', version + 2);
        if (version == std::string::npos || end == std::string::npos)
            return bytes;
        return bytes.replace(version + 2, end - version - 2, "G");
    }

    WinTestFolder folder;
    ebytest::STemporaryFolder motifs;
};

// The designs' file begins with 3 and a generation other than 0 as little-endian 32-bit
// integers, holds the INF threads the design came with, and its designs load back; the position
// file is well-formed XML holding 3, the same generation, the hoop and the first stitch of the
// first design that is not the basting design, or 0 0 with no designs. Each save has a
// generation of its own.
TEST_F(EbySnapshot, TheFilesHoldVersionThreadsDesignsHoopAndReferenceStitch)
{
    loadMoved("Heart.dst");
    ASSERT_TRUE(save());
    const std::string dat = folder.data() + "/" + DAT;
    EXPECT_EQ(run("python3 -c \"import struct,sys; "
                  "v, g = struct.unpack('<ii', open(sys.argv[1],'rb').read(8)); "
                  "sys.exit(v != 3 or g == 0)\" '" +
                  dat + "'"),
              0);
    const int32_t first = generation();
    const std::string inf = UEPTest::readFile(motifs.path / "Heart.inf");
    EXPECT_NE(file(DAT).find(inf), std::string::npos) << "the thread list is in the file";
    EXPECT_EQ(run("xmllint --noout '" + folder.data() + "/" + XML + "'"), 0);
    EXPECT_EQ(positionNumbers(), numbers(1, firstStitchOf(0)));

    // Basting stitches first in stitching order: the reference stitch is the motif's.
    onDesign([](Design& d) { d.addBastingStitches(false); });
    ASSERT_NE(firstStitchOf(0), firstStitchOf(1));
    ASSERT_TRUE(save());
    EXPECT_EQ(positionNumbers(), numbers(1, firstStitchOf(1)));
    EXPECT_NE(generation(), first);

    renew();
    selectHoop(3);
    ASSERT_TRUE(save());
    EXPECT_EQ(positionNumbers(), numbers(3, {0, 0}));
    // Restored, it selects its hoop and brings no designs.
    selectHoop(4);
    EXPECT_EQ(restore(), std::make_pair(3, false));
    EXPECT_EQ(selectedHoop(), 3);
}

// Into a fresh model: the designs come back stitch by stitch where they were, with their
// threads, the one design selected, every record made with offsets 0 and its centre refreshed,
// the saved hoop selected, and one notification of changed geometry.
TEST_F(EbySnapshot, ARestoreGivesTheSavedDesignsBackWhereTheyWere)
{
    loadMoved("Flower.dst");
    const SDesigns saved = designs();
    ASSERT_TRUE(save());

    renew();
    selectHoop(4);
    EXPECT_EQ(restore(), std::make_pair(1, true));
    EXPECT_EQ(designs(), saved);
    EXPECT_EQ(selectedHoop(), 1);
    onDesign([](Design& d) {
        ASSERT_EQ(d.getDesignCount(), 1);
        EXPECT_EQ(d.getSelectedDesignIndex(), 0);
        EXPECT_FALSE(d.isStopLayerMode());
        for (UEPI::IDesign* design :
             {static_cast<UEPI::IDesign*>(d.getCombinedDesign()), d.getSelectedDesign()})
        {
            Design::CTransformationRecord* record = d.findTransformationRecord(design);
            ASSERT_NE(record, nullptr);
            UEPI::CRect rect;
            d.getDesignRect(rect, design);
            EXPECT_EQ(record->getOffsetX(), 0);
            EXPECT_EQ(record->getOffsetY(), 0);
            EXPECT_EQ(std::make_pair(record->getCentreX(), record->getCentreY()),
                      std::make_pair(rect.centerX(), rect.centerY()));
        }
    });
    int geometryChanges = 0;
    for (const std::string& call : designCalls.take())
        geometryChanges += call == "changed 1";
    EXPECT_EQ(geometryChanges, 1);
    // Reading leaves both files as they were.
    const std::string dat = file(DAT), xml = file(XML);
    restore();
    EXPECT_EQ(file(DAT), dat);
    EXPECT_EQ(file(XML), xml);
}

// Each broken snapshot: the answer, whether designs came back, and the hoop; the designs in the
// hoop (Star, hoop 4) stay as they were and nobody hears of a change, except that a good
// position file without designs' file selects its hoop.
TEST_F(EbySnapshot, ABrokenSnapshotLeavesTheModelAsItWas)
{
    loadMoved("Heart.dst");
    ASSERT_TRUE(save());
    const std::string dat = file(DAT), xml = file(XML);
    std::string oldVersion = dat;
    oldVersion[0] = 1;
    std::string newerPosition = xml;
    newerPosition.replace(xml.find("3 "), 2, "4 ");
    ASSERT_NE(newerPosition, xml);
    const std::string gen = " " + std::to_string(generation()) + " ";
    std::string noHoop = xml;
    noHoop.replace(xml.find(gen + "1 "), gen.size() + 2, gen + "7 ");
    ASSERT_NE(noHoop, xml);
    // The position of another save of the same designs: only its generation differs.
    std::string otherSave = xml;
    otherSave.replace(xml.find(gen), gen.size(), " 12345 ");
    ASSERT_NE(otherSave, xml);

    struct SCase
    {
        const char* name;
        std::optional<std::string> dat;
        std::optional<std::string> xml;
        int answer;
        int hoop;
    };
    const std::vector<SCase> cases = {
        {"no designs' file, good position", std::nullopt, xml, 1, 1},
        {"designs' file of version 1", oldVersion, xml, -1, 4},
        {"designs' file cut in the middle", dat.substr(0, dat.size() / 2), xml, -1, 4},
        {"designs' file cut by one byte", dat.substr(0, dat.size() - 1), xml, -1, 4},
        {"designs' file cut by two bytes", dat.substr(0, dat.size() - 2), xml, -1, 4},
        {"no position file", dat, std::nullopt, -1, 4},
        {"position file of version 4", dat, newerPosition, -1, 4},
        {"position file cut short", dat, xml.substr(0, xml.find("3 ") + 4), -1, 4},
        {"position file of another save", dat, otherSave, -1, 4},
        {"position file naming hoop 7", dat, noHoop, -1, 4},
        {"no files", std::nullopt, std::nullopt, -1, 4},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        loadMoved("Star.dst");
        selectHoop(4);
        const SDesigns star = designs();
        designCalls.take();
        put(DAT, c.dat);
        put(XML, c.xml);
        CMDITest::CZoneTraces traces({"UICEby"});
        EXPECT_EQ(restore(), std::make_pair(c.answer, false));
        EXPECT_EQ(selectedHoop(), c.hoop);
        EXPECT_EQ(designs(), star);
        EXPECT_EQ(designCalls.take(), std::vector<std::string>{});
        if (c.answer == -1)
        {
            const std::vector<std::string> said = traces.take();
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find("not restored"), std::string::npos) << said[0];
        }
    }
}

// A disk that is full at the first write or only at the close, before the new designs or before
// the position (the designs fit): both saves say so, the zone names the file, the earlier pair
// stays byte for byte and restores, and no position goes with designs that were not saved.
TEST_F(EbySnapshot, AFullDiskKeepsTheEarlierSnapshot)
{
    loadMoved("Heart.dst");
    ASSERT_TRUE(save());
    const std::string dat = file(DAT), xml = file(XML);
    const SSeen heart = restart();
    loadMoved("Star.dst");
    selectHoop(4);
    ASSERT_TRUE(save());
    const size_t starBytes = file(DAT).size();
    for (auto mode : {winfaults::CFullDisk::eRefuseWrite, winfaults::CFullDisk::eRefuseClose})
        for (size_t budget : {size_t{0}, starBytes})
        {
            SCOPED_TRACE(std::to_string(mode) + ", room for " + std::to_string(budget));
            putPair(dat, xml);
            renew();
            loadMoved("Star.dst");
            selectHoop(4);
            CMDITest::CZoneTraces traces({"UICEby"});
            {
                winfaults::CFullDisk disk(mode, budget);
                EXPECT_FALSE(save());
                bool kept = true;
                onDesign([&](Design& d) { kept = d.saveSnapshotPosition(); });
                EXPECT_FALSE(kept);
            }
            EXPECT_EQ(file(DAT), dat);
            EXPECT_EQ(file(XML), xml);
            const std::vector<std::string> said = traces.take();
            ASSERT_EQ(said.size(), 2u);
            EXPECT_NE(said[0].find(std::string("\"") + (budget == 0 ? DAT : XML) + "\" in \"" +
                                   folder.data()),
                      std::string::npos)
                << said[0];
            EXPECT_NE(said[1].find(std::string("\"") + XML + "\" in"), std::string::npos)
                << said[1];
            EXPECT_NE(said[1].find("could not be saved"), std::string::npos) << said[1];
            EXPECT_EQ(restart(), heart);
        }
}

// The restore that ends a stitch-out takes the snapshot saved at its start from memory: neither
// deleted files nor another snapshot's files change what comes back; the files still serve a
// restart.
TEST_F(EbySnapshot, TheRestoreFromMemoryGivesBackWhatWasSavedWhateverTheFiles)
{
    loadMoved("Star.dst");
    selectHoop(4);
    ASSERT_TRUE(save());
    const std::string starDat = file(DAT), starXml = file(XML);
    const SDesigns star = designs();
    loadMoved("Heart.dst");
    ASSERT_TRUE(save());
    const SDesigns heart = designs();

    for (bool otherFiles : {false, true})
    {
        SCOPED_TRACE(otherFiles ? "Star's files" : "no files");
        put(DAT, otherFiles ? std::optional(starDat) : std::nullopt);
        put(XML, otherFiles ? std::optional(starXml) : std::nullopt);
        onDesign([](Design& d) {
            d.addBastingStitches(true);
            d.applyTransformation(Design::eMoveX, 100.0f, 0.0f);
        });
        EXPECT_EQ(restore(true), std::make_pair(1, true));
        EXPECT_EQ(designs(), heart);
        EXPECT_EQ(selectedHoop(), 1);
    }
    EXPECT_EQ(restore(), std::make_pair(4, true));
    EXPECT_EQ(designs(), star);
}

// A power cut at each step of a save that replaces snapshot A (the star in hoop 4) by snapshot
// B (the heart in hoop 1): what reached the medium restores as A or as B, whole, never refused,
// and a save after the cut restores as its own.
TEST_F(EbySnapshot, APowerCutAtEachStepOfASaveLeavesTheOldPairOrTheNew)
{
    loadMoved("Star.dst");
    selectHoop(4);
    ASSERT_TRUE(save());
    const std::string oldDat = file(DAT), oldXml = file(XML);
    const SSeen a = restart();
    loadMoved("Flower.dst");
    ASSERT_TRUE(save());
    const SSeen c = restart();

    int steps = 0;
    putPair(oldDat, oldXml);
    renew();
    loadMoved("Heart.dst");
    {
        winfaults::CPowerCut watch(folder.data());
        ASSERT_TRUE(save());
        steps = watch.getSteps();
    }
    const SSeen b = restart();
    ASSERT_EQ(a.hoop, 4);
    ASSERT_EQ(b.hoop, 1);
    ASSERT_NE(a.designs, b.designs);
    ASSERT_GT(steps, 8);
    int sawOld = 0, sawNew = 0;
    for (int step = 1; step <= steps; ++step)
    {
        SCOPED_TRACE("cut at step " + std::to_string(step) + " of " + std::to_string(steps));
        putPair(oldDat, oldXml);
        renew();
        loadMoved("Heart.dst");
        {
            winfaults::CPowerCut cut(folder.data());
            cut.cutAt(step);
            save();
            cut.powerCut();
        }
        CMDITest::CZoneTraces traces({"UICEby"});
        const SSeen now = restart();
        EXPECT_TRUE(now == a || now == b) << "hoop " << now.hoop;
        EXPECT_EQ(traces.take(), std::vector<std::string>{});
        sawOld += now == a;
        sawNew += now == b;
        loadMoved("Flower.dst");
        EXPECT_TRUE(save());
        EXPECT_EQ(restart(), c);
    }
    // The commit falls inside the save: cuts before it keep A, cuts after it find B.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

// Files of version 2, written before the files carried a generation, still restore as a pair;
// a version 3 position file goes with such a designs' file only with generation 0, and a version
// 2 position file never with a version 3 designs' file. The version 2 files are the version 3
// ones with the generation taken out.
TEST_F(EbySnapshot, FilesWithoutAGenerationPairOnlyWithEachOther)
{
    loadMoved("Heart.dst");
    const SDesigns heart = designs();
    ASSERT_TRUE(save());
    const std::string dat = file(DAT), xml = file(XML);
    const std::string gen = std::to_string(generation());
    std::string oldDat = dat;
    oldDat[0] = 2;
    oldDat.erase(4, 4);
    const std::string body = positionNumbers();
    ASSERT_EQ(body.rfind("3 " + gen + " ", 0), 0u) << body;
    const std::string place = body.substr(gen.size() + 3);
    auto position = [&](const std::string& numbers) {
        return xml.substr(0, xml.find(body)) + numbers + xml.substr(xml.find(body) + body.size());
    };
    struct SCase
    {
        const char* name;
        std::string dat;
        std::string xml;
        bool restores;
    };
    const std::vector<SCase> cases = {
        {"both of version 2", oldDat, position("2 " + place), true},
        {"version 2 designs, generation 0", oldDat, position("3 0 " + place), true},
        {"version 2 designs, a generation", oldDat, xml, false},
        {"version 3 designs, version 2 position", dat, position("2 " + place), false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        renew();
        selectHoop(4);
        put(DAT, c.dat);
        put(XML, c.xml);
        CMDITest::CZoneTraces traces({"UICEby"});
        EXPECT_EQ(restore(), c.restores ? std::make_pair(1, true) : std::make_pair(-1, false));
        EXPECT_EQ(traces.take().size(), c.restores ? 0u : 1u);
        if (c.restores)
        {
            EXPECT_EQ(designs(), heart);
        }
    }
}

using winfaults::CKillAtCall;

// A process saving snapshot B over snapshot A, then A over B, killed (SIGKILL) at each host file
// call of those two saves in turn: each restart restores one save's designs with that save's hoop
// and position, never refuses, and a save after it restores as its own. A is the heart in hoop
// 1; B is the heart 40 units to the right with basting stitches around it, so the two differ in
// their stitches and their place.
TEST_F(EbySnapshot, AKillAtEachStepOfASaveRestoresOneSaveWhole)
{
    auto stateB = [](Design& d) {
        d.applyTransformation(Design::eMoveX, 40.0f, 0.0f);
        d.addBastingStitches(false);
    };
    auto stateA = [](Design& d) {
        d.removeBastingStitches();
        d.applyTransformation(Design::eMoveX, -40.0f, 0.0f);
    };
    // What each whole save restores, and how many host calls the two saves make.
    loadMoved("Heart.dst");
    ASSERT_TRUE(save());
    const std::string aDat = file(DAT), aXml = file(XML);
    const SSeen a = restart();
    int calls = 0;
    loadMoved("Heart.dst");
    onDesign([&](Design& d) {
        CKillAtCall count(0);
        stateB(d);
        ASSERT_TRUE(d.saveSnapshot());
        stateA(d);
        ASSERT_TRUE(d.saveSnapshot());
        calls = count.calls;
    });
    ASSERT_GT(calls, 8);
    loadMoved("Heart.dst");
    onDesign(stateB);
    ASSERT_TRUE(save());
    const SSeen b = restart();
    loadMoved("Star.dst");
    selectHoop(4);
    ASSERT_TRUE(save());
    const SSeen star = restart();
    ASSERT_EQ(a.hoop, 1);
    ASSERT_NE(a.designs.stitches.size(), b.designs.stitches.size());
    ASSERT_NE(a.designs.stitches.front(), b.designs.stitches.front());

    int sawA = 0, sawB = 0;
    for (int at = 1; at <= calls; ++at)
    {
        SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
        // Each round starts from A's files.
        putPair(aDat, aXml);
        renew();
        loadMoved("Heart.dst");
        Design* model = nullptr;
        onDesign([&](Design& d) { model = &d; });
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // Alone in the copy of the process: the model is this thread's now.
            CKillAtCall kill(at);
            stateB(*model);
            model->saveSnapshot();
            stateA(*model);
            model->saveSnapshot();
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself: " << status;

        CMDITest::CZoneTraces traces({"UICEby"});
        const SSeen now = restart();
        EXPECT_EQ(traces.take(), std::vector<std::string>{});
        EXPECT_TRUE(now == a || now == b)
            << "hoop " << now.hoop << ", " << now.designs.stitches.size() << " stitches";
        sawA += now == a;
        sawB += now == b;
        loadMoved("Star.dst");
        selectHoop(4);
        EXPECT_TRUE(save());
        EXPECT_EQ(restart(), star);
    }
    // Both commits fall inside the kills: A before the first and after the second, B between.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}

} // namespace ebysnapshot

namespace ebysnapshot
{

// The control resumes an interrupted stitch-out from the saved snapshot when the EEPROM holds a
// resume index: only designs that came back make a resume, a hoop alone does not.
class EbyResumeSnapshot : public EbySnapshot
{
protected:
    void SetUp() override
    {
        EbySnapshot::SetUp();
        eeprom = new ebytest::CMemoryEeprom();
        FSAI::IEepromDevice::setInstance(eeprom);
    }
    void TearDown() override
    {
        FSAI::IEepromDevice::deleteInstance();
        EbySnapshot::TearDown();
    }
    // The answer and the resume index afterwards.
    std::pair<bool, int> checkResume()
    {
        std::pair<bool, int> answer{false, 0};
        onDesign([&](Design& d) {
            UICEby::CUICEbyControl control(&d);
            answer.first = control.checkResumeSnapshot();
            answer.second = control.getResumeIndex();
        });
        return answer;
    }

    ebytest::CMemoryEeprom* eeprom = nullptr;
};

TEST_F(EbyResumeSnapshot, OnlyASnapshotWithDesignsResumes)
{
    loadMoved("Flower.dst");
    ASSERT_TRUE(save());
    eeprom->words[UICEby::CUICEbyControl::kResumeIndexWord] = 120;
    renew();
    EXPECT_EQ(checkResume(), std::make_pair(true, 120));
    EXPECT_EQ(designs().stitches.empty(), false);
    EXPECT_TRUE(eeprom->writes.empty()) << "the index stays in the EEPROM";

    // Clearing a resumed index writes -1 once, and only over an index the cell still holds.
    for (int cell : {120, -5})
    {
        SCOPED_TRACE(cell);
        eeprom->words[UICEby::CUICEbyControl::kResumeIndexWord] = 120;
        eeprom->writes.clear();
        onDesign([&](Design& d) {
            UICEby::CUICEbyControl control(&d);
            ASSERT_TRUE(control.checkResumeSnapshot());
            eeprom->words[UICEby::CUICEbyControl::kResumeIndexWord] = cell;
            control.clearResumeIndex();
            EXPECT_EQ(control.getResumeIndex(), -1);
            control.clearResumeIndex();
        });
        EXPECT_EQ(eeprom->writes, (cell >= 0 ? std::vector<std::pair<int, int>>{{14, -1}}
                                             : std::vector<std::pair<int, int>>{}));
    }

    // A hoop alone.
    renew();
    selectHoop(3);
    ASSERT_TRUE(save());
    EXPECT_EQ(checkResume(), std::make_pair(false, -1));
}

} // namespace ebysnapshot
