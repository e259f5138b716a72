// The thread charts of the running machine: a fresh data folder holds the charts of
// "EmbroideryThreadCharts" and the test designs of "EmbroideryTestDesigns"; the thread brand
// holder on the window thread acquires the chart device through the real catalog, reads the
// chart it presents and each one the user picks, maps a shipped test design onto its chart and
// finds a sample motif's thread by its number. Booted in this process on the virtual clock, in a
// fresh copy of the data folder.

// The reader the combined design's interface only declares, complete before it.
#include "cmake/TestSourceRoot.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"

#include "embroidery/UEPI/ICombinedDesign.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IUepMGR.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "runtime/THMI/IWinThread.h"
#include "runtime/tests/MSGITestSupport.h"
#include "tests/T52ProcessTools.h"
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_embroidery/UICEby/CUICEbyThreadBrand.h"
#include "ui_utilities/UICI/CUIConfirmationPtr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace threadchartroad
{

using UICEby::CUICEbyThreadBrand;

// The numbers of a shipped chart as the machine keeps them (leading zeros gone), read from the
// source tree's file.
std::vector<std::string> chartNumbers(const std::string& file)
{
    const char* source = t52test::sourceRoot();
    std::ifstream in(std::string(source != nullptr ? source : ".") +
                     "/data/V/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryThreadCharts/" + file);
    std::vector<std::string> numbers;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line == "\r")
            continue;
        std::string number = line.substr(0, line.find(','));
        number.erase(0, number.find_first_not_of('0'));
        numbers.push_back(number);
    }
    return numbers;
}

class EmbroideryThreadChartRoad : public t52process::CBootedMachineTest
{
protected:
    void SetUp() override
    {
        CBootedMachineTest::SetUp();
        if (HasFatalFailure())
            return;
        m_win =
            std::make_unique<MSGITest::CThreadRunner>(THMI::IWinThread::getInstance()->getThread());
    }
    void TearDown() override
    {
        if (m_win)
        {
            onWin([&] {
                if (holder != nullptr)
                {
                    holder->deInitialize(UICI::CUIConfirmationPtr());
                    holder->terminate();
                }
                if (model != nullptr)
                {
                    model->setHoopModel(nullptr);
                    model->terminate();
                }
            });
            holder = nullptr;
            model = nullptr;
            m_win.reset();
        }
        CBootedMachineTest::TearDown();
    }

    void onWin(const std::function<void()>& fn)
    {
        m_win->run(fn);
        OXF::waitAllIdle();
    }
    // Steps the clock until the condition, read on the window thread, holds.
    bool settle(const std::function<bool()>& condition)
    {
        for (int tick = 0; tick < 500; ++tick)
        {
            bool done = false;
            onWin([&] { done = condition(); });
            if (done)
                return true;
            OXF::stepTicks(1);
        }
        return false;
    }

    // The holder as the embroidery sub-application makes and starts it, over a design model of
    // the machine's combined design when asked for.
    void startHolder(bool withDesign)
    {
        onWin([&] {
            if (withDesign)
            {
                model = new UICEby::CUICEbyCombinedDesign();
                ASSERT_TRUE(model->createThings());
                // The embroidery sub-application's hoop model.
                ASSERT_NE(UICEby::CUICEbyModelHoop::getInstance(), nullptr);
                model->setHoopModel(UICEby::CUICEbyModelHoop::getInstance());
                ASSERT_TRUE(model->resolveRelations());
            }
            holder = new CUICEbyThreadBrand(model);
            ASSERT_TRUE(holder->createThings());
            ASSERT_TRUE(holder->resolveRelations());
            ASSERT_TRUE(holder->setThread(THMI::IWinThread::getInstance()->getThread()));
            holder->initialize(UICI::CUIConfirmationPtr());
            holder->start();
        });
    }
    std::vector<std::string> listedNumbers()
    {
        std::vector<std::string> numbers;
        onWin([&] {
            CUICEbyThreadBrand::CThreadList* list = holder->getThreadList();
            for (int i = 0; i < list->getThreadCount(); ++i)
                numbers.push_back(list->getThread(i)->getNumber());
        });
        return numbers;
    }
    std::string firstLine()
    {
        std::string line;
        onWin([&] {
            if (holder->getThreadList()->getThreadCount() > 0)
                line = holder->getThreadList()->getThread(0)->getName();
        });
        return line;
    }
    // The user picks the chart of that name in the catalog's listing.
    void pickChart(const std::string& file, const std::string& line)
    {
        onWin([&] {
            UICUtil::CUIStorageDeviceCatalog* catalog = holder->getCatalog();
            const int index = catalog->indexOfName(file);
            ASSERT_GE(index, 0) << file;
            catalog->setValue(static_cast<float>(index));
        });
        ASSERT_TRUE(settle([&] {
            CUICEbyThreadBrand::CThreadList* list = holder->getThreadList();
            return list->getThreadCount() > 0 && list->getThread(0)->getName() == line;
        })) << file;
    }
    // Loads a design of an internal folder into the machine's combined design, as the
    // embroidery screen's catalog hands it over.
    void loadDesign(const char* device, const char* name)
    {
        SDDI::CSynchronousStorageDeviceCatalog folder(device);
        ASSERT_FALSE(folder.getRootFolder().isNull()) << device;
        SDDI::CEntryHandle entry = folder.findEntryByProperty(
            folder.getRootFolder(), PARI::CParameterPtr(new PARI::CParameter(
                                        PARI::TAV_CATALOG_NODE_NAME, new PARI::CVariant(name))));
        ASSERT_FALSE(entry.isNull()) << name;
        onWin([&] {
            UEPI::ICombinedDesign* designs = UEPI::IUepMGR::getInstance()->getCombinedDesign();
            ASSERT_NE(designs->loadAndAddDesign(folder.openReader(entry), entry, 0), nullptr)
                << name;
            model->notifyDesignChanged(true);
        });
    }

    std::unique_ptr<MSGITest::CThreadRunner> m_win;
    CUICEbyThreadBrand* holder = nullptr;
    UICEby::CUICEbyCombinedDesign* model = nullptr;
};

TEST_F(EmbroideryThreadChartRoad, TheChartDeviceListsTheShippedChartsAndEachReadsWhole)
{
    startHolder(false);
    ASSERT_TRUE(settle([&] { return holder->getThreadList()->getThreadCount() > 0; }))
        << "the first chart is read when the holder starts";
    onWin([&] {
        UICUtil::CUIStorageDeviceCatalog* catalog = holder->getCatalog();
        EXPECT_EQ(catalog->getMaximum(), 1.0f) << "two charts";
        EXPECT_GE(catalog->indexOfName("Lumen40.txt"), 0);
        EXPECT_GE(catalog->indexOfName("Corda30.txt"), 0);
    });
    struct Case
    {
        const char* file;
        const char* line;
    };
    for (const Case& c : {Case{"Lumen40.txt", "Lumen 40"}, Case{"Corda30.txt", "Corda 30"},
                          Case{"Lumen40.txt", "Lumen 40"}})
    {
        SCOPED_TRACE(c.file);
        pickChart(c.file, c.line);
        const std::vector<std::string> expected = chartNumbers(c.file);
        EXPECT_GT(expected.size(), 30u);
        EXPECT_EQ(listedNumbers(), expected);
        EXPECT_EQ(firstLine(), c.line);
    }
}

TEST_F(EmbroideryThreadChartRoad, ATestDesignMapsOntoItsChartAndAMotifFindsItsThread)
{
    startHolder(true);
    loadDesign("EmbroideryTestDesigns", "Squares.exp");
    pickChart("Corda30.txt", "Corda 30");
    onWin([&] {
        CUICEbyThreadBrand::CThreadList* list = holder->getThreadList();
        ASSERT_EQ(model->getStopLayerCount(), 4);
        auto onChart = [&](UEPI::IThreadData* t) {
            for (int i = 0; i < list->getThreadCount(); ++i)
            {
                UEPI::IThreadData* c = list->getThread(i);
                if (c->getColor1() == t->getColor1() && c->getColor2() == t->getColor2() &&
                    c->getColor3() == t->getColor3() &&
                    std::string(c->getNumber()) == t->getNumber())
                    return true;
            }
            return false;
        };
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_STREQ(model->getStopLayer(i)->getThreadData()->getName(), "Corda 30");
            EXPECT_FALSE(onChart(model->getStopLayer(i)->getThreadData()))
                << "the test design's colours lie off the chart";
        }
        list->mapAllDesignStopLayers();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(onChart(model->getStopLayer(i)->getThreadData())) << "layer " << i;
    });

    // A sample motif sewn in the other line: its second colour block is the chart's Blush.
    onWin([&] {
        UEPI::IUepMGR::getInstance()->getCombinedDesign()->clear();
        model->notifyDesignChanged(true);
    });
    loadDesign("Motifs", "Heart.exp");
    pickChart("Lumen40.txt", "Lumen 40");
    onWin([&] {
        model->selectStopLayer(1);
        CUICEbyThreadBrand::CThreadList* list = holder->getThreadList();
        const int selected = static_cast<int>(list->getValue());
        ASSERT_GE(selected, 0);
        EXPECT_STREQ(list->getThread(selected)->getNumber(), "1121");
        EXPECT_STREQ(list->getThread(selected)->getBrand(), "Blush");
    });
}

} // namespace threadchartroad
