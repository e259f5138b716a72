// What the tests of the combined design model share: a design manager whose combined design is
// the real one behind a watching face (it counts the stitch walks asked of it and can leave the
// stitch data as it is instead of normalising it), the authored "Motifs" designs and stitch
// lists loaded into it, an observer that records the model's calls, and a fixture with the model
// made on the test's window thread as the embroidery sub-application makes it, beside the hoop
// model and the embroidery module stand-in of ebytest::CHoopModelFixture; and the sample motifs
// as DST files in a temporary folder.
#pragma once

#include "embroidery/UEPExp/CCombinedDesign.h"
#include "embroidery/UEPI/CSimpleStitchIterator.h"
#include "embroidery/UEPI/IUepMGR.h"
#include "embroidery/tests/UEPTestSupport.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"
#include "ui_embroidery/UICEby/IUIEbyDesignCB.h"
#include "ui_embroidery/tests/EbyTestSupport.h"
#include "ui_framework/UIF/CUIFModelCB.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ebytest
{

// The real combined design behind the interface the model uses, with the stitch and design
// walks counted, the recalculation parameters it was given recorded, lettering data of a test's
// own put in, and normalising switchable (off, the walk hands long moves out in several steps).
class CWatchedCombinedDesign : public UEPI::ICombinedDesign
{
public:
    UEPExp::CCombinedDesign& real() { return m_real; }
    int stitchWalks = 0;
    int designWalks = 0;
    // The recalculation parameters given to the set, in order.
    std::vector<UEPI::CRecalculationParameters> recalculation;
    // Lettering data the set answers with instead of its own, when set.
    UEPI::ILetteringData* lettering = nullptr;
    bool normalizes = true;

    void clear() override { m_real.clear(); }
    UEPI::CRect& getBoundingRect(UEPI::CRect& out, bool stitchesOnly) override
    {
        return m_real.getBoundingRect(out, stitchesOnly);
    }
    UEPI::CIteratorAccess<UEPI::IStitchIterator> createStitchIterator() override
    {
        ++stitchWalks;
        return m_real.createStitchIterator();
    }
    void setRecalculationParameters(const UEPI::CRecalculationParameters& parameters) override
    {
        recalculation.push_back(parameters);
        m_real.setRecalculationParameters(parameters);
    }
    int getId() override { return m_real.getId(); }
    const char* getName() override { return m_real.getName(); }
    int getStitchCount() override { return m_real.getStitchCount(); }
    UEPI::ILetteringData* getLetteringData() override
    {
        return lettering != nullptr ? lettering : m_real.getLetteringData();
    }
    UEPI::CIteratorAccess<UEPI::IStopLayerIterator> createStopLayerIterator() override
    {
        return m_real.createStopLayerIterator();
    }
    // When set, every recalculation is needed and starts, runs until stopped through this
    // handle and never ends on its own.
    UEPI::IUepStopWorkCB* endlessRecalculation = nullptr;
    bool needsRecalculation() override
    {
        return endlessRecalculation != nullptr || m_real.needsRecalculation();
    }
    UEPI::IUepStopWorkCB* recalculateStitchData(UEPI::IUepProgressCB* callback) override
    {
        if (endlessRecalculation != nullptr)
            return endlessRecalculation;
        return m_real.recalculateStitchData(callback);
    }
    bool combineEqualColours() override { return m_real.combineEqualColours(); }
    uint64_t getStructureStamp() override { return m_real.getStructureStamp(); }
    void setName(const char* name) override { m_real.setName(name); }
    void applyTransformation(const UEPI::CTransformation& transformation) override
    {
        m_real.applyTransformation(transformation);
    }
    UEPI::IDesign* addDesignFromIterator(UEPI::CIteratorAccess<UEPI::IStitchIterator> stitches,
                                         int position) override
    {
        return m_real.addDesignFromIterator(stitches, position);
    }
    UEPI::IDesign* duplicateDesign(int id, int position) override
    {
        return m_real.duplicateDesign(id, position);
    }
    void removeDesign(int id) override { m_real.removeDesign(id); }
    PARI::CParameterPtr getThreadList() override { return m_real.getThreadList(); }
    void normalizeStitchData() override
    {
        if (normalizes)
            m_real.normalizeStitchData();
    }
    UEPI::CIteratorAccess<UEPI::IDesignIterator> createDesignIterator() override
    {
        ++designWalks;
        return m_real.createDesignIterator();
    }
    UEPI::IDesign* loadAndAddDesign(SERI::IInputStreamer* stream, PARI::IParameterSet* properties,
                                    int position) override
    {
        return m_real.loadAndAddDesign(stream, properties, position);
    }
    UEPI::IDesign* loadAndAddDesign(const RcHandle<SDDI::CDeviceCatalogReader>& reader,
                                    const RcHandle<PCC::CCatalogEntry>& entry,
                                    int position) override
    {
        return m_real.loadAndAddDesign(reader, entry, position);
    }
    UEPI::IDesign* loadAndAddLetteringDesign(SERI::IInputStreamer* stream,
                                             PARI::IParameterSet* properties, int position) override
    {
        return m_real.loadAndAddLetteringDesign(stream, properties, position);
    }
    UEPI::IDesign* loadAndAddLetteringDesign(const RcHandle<SDDI::CDeviceCatalogReader>& reader,
                                             const RcHandle<PCC::CCatalogEntry>& entry,
                                             int position) override
    {
        return m_real.loadAndAddLetteringDesign(reader, entry, position);
    }
    void writeTo(SERI::IOutputStreamer& stream) override { m_real.writeTo(stream); }
    bool writeTo(const RcHandle<SDDI::CDeviceCatalogWriter>& writer) override
    {
        return m_real.writeTo(writer);
    }

private:
    UEPExp::CCombinedDesign m_real;
};

// The design manager of the tests: its one combined design is the watched one.
class CWatchedDesignManager : public UEPI::IUepMGR
{
public:
    UEPI::ICombinedDesign* getCombinedDesign() override { return &combined; }
    UEPI::ICombinedDesign* createCombinedDesign() override { return new UEPExp::CCombinedDesign(); }
    CWatchedCombinedDesign combined;
};

// The model's observer calls, in order: "changed <geometry>", "layer <old> <new>",
// "stitch <old> <new> <delta>".
class CDesignCalls : public UICEby::IUIEbyDesignCB
{
public:
    void onDesignChanged(bool geometryChanged) override
    {
        calls.push_back("changed " + std::to_string(int(geometryChanged)));
    }
    void onCurrentStitchChanged(int previousStitch, int newStitch, int delta) override
    {
        calls.push_back("stitch " + std::to_string(previousStitch) + " " +
                        std::to_string(newStitch) + " " + std::to_string(delta));
    }
    void onCurrentStopLayerChanged(int previousStopLayer, int newStopLayer) override
    {
        calls.push_back("layer " + std::to_string(previousStopLayer) + " " +
                        std::to_string(newStopLayer));
    }
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
};

// Counts the notifications of a model.
class CNotifications : public UIF::CUIFModelCB
{
public:
    void modelChanged(UIF::CUIFModel*) override { ++count; }
    int take() { return std::exchange(count, 0); }
    int count = 0;
};

// A stitch list: (x, y, function) per node; function 0 stitches, 1 jumps.
using Nodes = std::vector<std::tuple<float, float, int>>;

inline UEPI::CIteratorAccess<UEPI::IStitchIterator> stitchList(const Nodes& nodes)
{
    auto* list = new UEPI::CSimpleStitchIterator();
    for (const auto& [x, y, function] : nodes)
        list->add(x, y, function);
    return UEPI::CIteratorAccess<UEPI::IStitchIterator>(list);
}

// The authored motif of the internal folder "Motifs" (source tree), as its stream bytes.
inline std::string motifBytes(const std::string& name)
{
    return UEPTest::readFile(
        sourceDir() + "/data/V/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/Motifs/" + name);
}

// A folder of its own under the temporary folder, removed at the end.
struct STemporaryFolder
{
    STemporaryFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "eby_designs_XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~STemporaryFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// The sample motifs as DST files with INF threads, written by the project's tool.
inline void writeDstMotifs(const std::filesystem::path& folder)
{
    const std::string command =
        "python3 '" + sourceDir() + "/tools/designs/make_dst.py' '" + folder.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The combined design model on the window thread with its things made, the hoop model given,
// its relations resolved over the watched combined design and its calls recorded. Nothing was
// published before a test starts, and what a test published is forgotten after it.
class CCombinedDesignFixture : public CHoopModelFixture
{
protected:
    using Design = UICEby::CUICEbyCombinedDesign;

    void SetUp() override
    {
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CHoopModelFixture::SetUp();
        UEPI::IUepMGR::deleteInstance();
        manager = new CWatchedDesignManager();
        UEPI::IUepMGR::setInstance(manager);
        makeModel();
    }
    void TearDown() override
    {
        endModel();
        UEPI::IUepMGR::deleteInstance();
        manager = nullptr;
        CHoopModelFixture::TearDown();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
    }

    // The model under test; a test may make a deriving one.
    virtual Design* makeDesign() { return new Design(); }

    void makeModel()
    {
        onUIThread([this] {
            design = makeDesign();
            ASSERT_TRUE(design->createThings());
            design->setHoopModel(hoop);
            ASSERT_TRUE(design->resolveRelations());
            design->addDesignCB(&designCalls);
        });
    }
    // Its own reference goes: the model ends unless a test holds another.
    void endModel()
    {
        if (design == nullptr)
            return;
        onUIThread([this] {
            design->removeDesignCB(&designCalls);
            design->terminate();
        });
        design = nullptr;
        OXF::waitAllIdle();
    }
    // A fresh model over an empty combined design, with no calls recorded yet.
    void renew()
    {
        endModel();
        onUIThread([this] { combined().clear(); });
        makeModel();
        designCalls.take();
    }

    // Runs on the window thread with the model.
    void onDesign(const std::function<void(Design&)>& fn)
    {
        onUIThread([&] { fn(*design); });
        OXF::waitAllIdle();
    }
    UEPExp::CCombinedDesign& combined() { return manager->combined.real(); }

    // Appends a motif, or a design from a stitch list, on the window thread.
    void addMotif(const std::string& name)
    {
        const std::string bytes = motifBytes(name);
        onUIThread([&] { ASSERT_NE(UEPTest::load(combined(), bytes), nullptr) << name; });
    }
    void addStitches(const Nodes& nodes)
    {
        onUIThread(
            [&] { ASSERT_NE(combined().addDesignFromIterator(stitchList(nodes), 0), nullptr); });
    }
    // A rectangular hoop of width x height (its outline (0, 0) to (width, height)) as the
    // selected hoop 1 (hoop data 5).
    void selectRectangularHoop(int width, int height)
    {
        store.replace(5, SHoopText::rectangle(width, height).toXml(5));
        HGD::clearHoopDataCache();
        onHoop([](Hoop& h) { h.setSelectedHoop(1, true); });
    }

    CWatchedDesignManager* manager = nullptr;
    Design* design = nullptr;
    CDesignCalls designCalls;
};

} // namespace ebytest
