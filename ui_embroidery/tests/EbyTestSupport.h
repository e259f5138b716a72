// What the embroidery user interface's tests share: the hoop descriptions as the object store
// gives them (the authored import files of the source tree's data folder, a few replaced or
// taken away by a test), the text of a hoop description a test makes up, an observer that
// records the hoop model's calls, and a fixture with the hoop model on the test's window thread,
// the message bus booted and the embroidery module stand-in on it.
#pragma once

#include "cmake/TestSourceRoot.h"
#include "embroidery/HGD/getHoopData.h"
#include "persistence/tests/PLAPersistenceStandIn.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "tests/EmbroideryModuleStandIn.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_embroidery/UICEby/IUIEbyHoopCB.h"
#include "ui_utilities/tests/UICITestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ebytest
{

// The source tree (outside CTest: the configured one).
inline std::string sourceDir()
{
    return t52test::sourceRoot();
}

// A hoop description made up by a test, in 1/10 mm: size, centre and its four line sets. The
// outline is given as the chain of its corners (each line runs from one corner to the next, the
// last back to the first).
struct SHoopText
{
    struct SLine
    {
        int x0, y0, x1, y1;
    };
    struct SLines
    {
        uint32_t colour = 0;
        std::vector<SLine> lines;
    };
    int width = 0;
    int height = 0;
    int centreX = 0;
    int centreY = 0;
    uint32_t outlineColour = 0x303030;
    std::vector<std::pair<int, int>> outline;
    SLines gridVertical;
    SLines gridHorizontal;
    SLines crossHair;

    // A rectangle of width x height, its outline the chain (0, 0), (0, height), (width, height),
    // (width, 0), its centre in the middle; no grid and no cross hair.
    static SHoopText rectangle(int width, int height)
    {
        SHoopText hoop;
        hoop.width = width;
        hoop.height = height;
        hoop.centreX = width / 2;
        hoop.centreY = height / 2;
        hoop.outline = {{0, 0}, {0, height}, {width, height}, {width, 0}};
        return hoop;
    }

    // The stored text of the description "HoopData" with the id.
    std::string toXml(int id) const
    {
        std::ostringstream out;
        auto point = [&out](const char* name, int x, int y) {
            out << "<" << name << " TYPE=\"CPoint\"><X>" << x << " </X><Y>" << y << " </Y></"
                << name << ">\n";
        };
        auto lines = [&](const char* name, uint32_t colour, const std::vector<SLine>& set) {
            out << "<" << name << " TYPE=\"CLineCollection\"><Color>" << colour
                << " </Color><Lines SIZE=\"" << set.size() << " \">\n";
            for (const SLine& line : set)
            {
                out << "<Element TYPE=\"CLine\">";
                point("StartPoint", line.x0, line.y0);
                point("EndPoint", line.x1, line.y1);
                out << "</Element>\n";
            }
            out << "</Lines></" << name << ">\n";
        };
        std::vector<SLine> chain;
        for (size_t i = 0; i < outline.size(); ++i)
        {
            const auto& [x1, y1] = outline[(i + 1) % outline.size()];
            chain.push_back({outline[i].first, outline[i].second, x1, y1});
        }
        out << "<OBJECT>\n<HoopData ID=\"" << id << " \"  VERSION=\"0 \">\n";
        point("Size", width, height);
        out << "<VerticalOffset>0 </VerticalOffset>\n";
        point("StartPoint", centreX, centreY);
        point("BobbinChange", centreX, 0);
        point("HoopCentre", centreX, centreY);
        lines("Outline", outlineColour, chain);
        lines("GridVertical", gridVertical.colour, gridVertical.lines);
        lines("GridHorizontal", gridHorizontal.colour, gridHorizontal.lines);
        lines("CrossHair", crossHair.colour, crossHair.lines);
        out << "</HoopData>\n</OBJECT>\n";
        return out.str();
    }
};

// The hoop descriptions of the object store: "<class><id>.xml" of the source tree's data/V,
// unless the test replaced the text of that description or took it away (then it is not found
// and the loader throws its not-found exception through the exception manager). Loads on the
// thread that asks for a hoop.
class CHoopStore : public platest::CPersistenceStandIn
{
public:
    bool hasClass(const char*) override { return true; }
    bool loadObject(SERI::IComplexType* object, const char* className) override
    {
        const std::string key = std::string(className) + std::to_string(object->getObjectId());
        std::string text;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_removed.count(key) != 0)
                return false;
            const auto replaced = m_texts.find(key);
            if (replaced != m_texts.end())
                text = replaced->second;
        }
        if (text.empty())
        {
            std::ifstream file(sourceDir() + "/data/V/" + key + ".xml", std::ios::binary);
            if (!file)
                return false;
            text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        // An import file: one object framed by "OBJECT".
        SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
        if (!SERI::CXmlScanner(reader).readObjectStart())
            return false;
        SERI::CXML2ObjStreamer streamer(&reader, nullptr);
        streamer.stream(*object);
        return streamer.getState() == SERI::IStreamer::eOk;
    }
    using platest::CPersistenceStandIn::loadObject;

    void replace(int id, const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts["HoopData" + std::to_string(id)] = text;
    }
    void remove(int id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_removed.insert("HoopData" + std::to_string(id));
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_texts;
    std::set<std::string> m_removed;
};

// The hoop model's calls, by name, in order.
class CHoopCalls : public UICEby::IUIEbyHoopCB
{
public:
    void onHoopAttached() override { add("onHoopAttached"); }
    void onAttachedHoopChanged() override { add("onAttachedHoopChanged"); }
    void onHoopMoving() override { add("onHoopMoving"); }
    void onHoopMovingNotAllowed() override { add("onHoopMovingNotAllowed"); }
    void onNoHoopAttached() override { add("onNoHoopAttached"); }
    void onHoopPositionChanged() override { add("onHoopPositionChanged"); }
    void onHoopStatus() override { add("onHoopStatus"); }
    void onSelectedHoopChanged() override { add("onSelectedHoopChanged"); }

    // The calls since the last take.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_calls, {});
    }

private:
    void add(const char* call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.emplace_back(call);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

// The hoop model made on the test's window thread as the embroidery sub-application makes it
// (its things created, the thread given), with calls recorded; the module stand-in on the bus.
class CHoopModelFixture : public UICITest::CUIFixture
{
protected:
    using Hoop = UICEby::CUICEbyModelHoop;

    void SetUp() override
    {
        UICITest::CUIFixture::SetUp();
        HGD::clearHoopDataCache();
        module = std::make_unique<t52process::CEmbroideryModuleStandIn>();
        makeHoop();
    }
    void TearDown() override
    {
        endHoop();
        module.reset();
        HGD::clearHoopDataCache();
        UICITest::CUIFixture::TearDown();
    }

    void makeHoop()
    {
        onUIThread([this] {
            hoop = new Hoop();
            ASSERT_TRUE(hoop->createThings());
            ASSERT_TRUE(hoop->setThread(uiThread()));
            hoop->addHoopCB(&calls);
        });
    }
    // Its own reference goes: the statechart part ends and the framework deletes it.
    void endHoop()
    {
        if (hoop == nullptr)
            return;
        onUIThread([this] {
            hoop->removeHoopCB(&calls);
            hoop->terminate();
        });
        OXF::waitAllIdle();
        EXPECT_EQ(Hoop::getInstance(), nullptr);
        hoop = nullptr;
        calls.take();
    }

    // The module reports the hoop type with the needle at (x, y), the sensors as given.
    void report(int32_t hoopType, int32_t x, int32_t y, int32_t movingStatus = 0,
                bool xSensorOk = true, bool ySensorOk = true)
    {
        module->setHoop({hoopType, x, y, xSensorOk, ySensorOk});
        module->reportHoopStatus(movingStatus);
        OXF::waitAllIdle();
    }
    // Runs on the window thread, then waits for every thread (the module's answers included).
    void onHoop(const std::function<void(Hoop&)>& fn)
    {
        onUIThread([&] { fn(*hoop); });
        OXF::waitAllIdle();
    }
    // The data id of the selected hoop's geometry, 0 without.
    int hoopDataId()
    {
        int id = 0;
        onHoop(
            [&](Hoop& h) { id = h.getHoopData().isNull() ? 0 : h.getHoopData()->getObjectId(); });
        return id;
    }

    CHoopStore store;
    EXMTest::CRecordingExm exceptions;
    CHoopCalls calls;
    std::unique_ptr<t52process::CEmbroideryModuleStandIn> module;
    Hoop* hoop = nullptr;
};

} // namespace ebytest
