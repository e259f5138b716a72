// The thread charts: chart lines read into threads, the selection of the current colour block's
// thread by its line and number, the number entry, assigning a thread, and the mapping of colour
// blocks to their nearest chart colour (checked against python3 over the shipped chart). The
// holder runs on the test's window thread beside the combined design of the design fixture.
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/tests/UEPTestSupport.h"
#include "ui_embroidery/UICEby/CUICEbyThreadBrand.h"
#include "ui_embroidery/tests/EbyDesignTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using UICEby::CUICEbyThreadBrand;
using CThreadList = CUICEbyThreadBrand::CThreadList;

// A thread as "number|line|colour name|red,green,blue|text".
std::string describe(CThreadList::CThread& t)
{
    // The colour setters and getters count from blue: colour 3 is red, 2 green, 1 blue, hence the
    // descending order. For a thread read from a chart the name holds the line and the brand the
    // colour name.
    return std::string(t.getNumber()) + "|" + t.getName() + "|" + t.getBrand() + "|" +
           std::to_string(t.getColor3()) + "," + std::to_string(t.getColor2()) + "," +
           std::to_string(t.getColor1()) + "|" + t.getTextProvider()->getText();
}

class EbyThreadBrand : public ebytest::CCombinedDesignFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because it provides the design that makeHolder(true) hands to the
        // holder.
        CCombinedDesignFixture::SetUp();
        makeHolder(true);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the holder goes while the design it was given still exists.
        endHolder();
        CCombinedDesignFixture::TearDown();
    }

    // With false the holder gets a null design, the case of a thread list with no stop layers to
    // work on. The pointer is overwritten, so a former holder must be ended with endHolder first.
    void makeHolder(bool withDesign)
    {
        onUIThread([&] {
            holder = new CUICEbyThreadBrand(withDesign ? design : nullptr);
            ASSERT_TRUE(holder->createThings());
            holder->getThreadList()->addObserver(&listNotes);
        });
    }
    void endHolder()
    {
        // TearDown calls this again after a test that ended the holder itself, so a second call
        // has to do nothing.
        if (holder == nullptr)
            return;
        onUIThread([&] {
            // The observer is taken off while the list is certain to exist, as terminate() ends
            // the holder that owns access to it. There is no delete here; the fixture just drops
            // its pointer.
            holder->getThreadList()->removeObserver(&listNotes);
            holder->terminate();
        });
        holder = nullptr;
        OXF::waitAllIdle();
    }
    // The reference belongs to the present holder; fetch it again after endHolder and makeHolder.
    // The tests call this inside onUIThread closures.
    CThreadList& list() { return *holder->getThreadList(); }

    // The chart text read through a catalog reader, as a presented chart entry is.
    void readChart(const std::string& text)
    {
        onUIThread([&] {
            list().readChart(RcHandle<SDDI::CDeviceCatalogReader>(new UEPTest::CBytesReader(text)),
                             {});
        });
    }
    // Describes the threads in list order. The closure copies everything into strings, so the test
    // can compare them outside the window thread.
    std::vector<std::string> threads()
    {
        std::vector<std::string> out;
        onUIThread([&] {
            for (int i = 0; i < list().getThreadCount(); ++i)
                out.push_back(describe(*list().getThread(i)));
        });
        return out;
    }
    int selected()
    {
        int value = 0;
        // The list's value is a float that serves as the index of the selected thread; -1 stands
        // for no selection.
        onUIThread([&] { value = static_cast<int>(list().getValue()); });
        return value;
    }

    // Three designs of one stop layer each, with their threads (line, number, colour).
    struct SThread
    {
        const char* line;
        const char* number;
        int red, green, blue;
        // A brand unlike any colour name in the test charts, so that a test can see whether an
        // assignment left the layer's brand alone.
        const char* brand = "Own";
    };
    // Adds one design per entry, so that stop layer i carries set[i]. This holds only if the test
    // has added no designs before.
    void designsWithThreads(const std::vector<SThread>& set)
    {
        for (size_t i = 0; i < set.size(); ++i)
        {
            // The designs lie 100 apart and are 20 wide, so they don't overlap: the third runs
            // from x = 200 to 220.
            const float x = 100.0f * static_cast<float>(i);
            addStitches({{x, 0, 0}, {x + 10, 0, 0}, {x + 20, 10, 0}});
        }
        onUIThread([&] {
            for (size_t i = 0; i < set.size(); ++i)
            {
                UEPI::IThreadData* t =
                    combined().getStopLayer(static_cast<unsigned short>(i))->getThreadData();
                t->setName(set[i].line);
                t->setNumber(set[i].number);
                t->setBrand(set[i].brand);
                t->setColor3(static_cast<unsigned char>(set[i].red));
                t->setColor2(static_cast<unsigned char>(set[i].green));
                t->setColor1(static_cast<unsigned char>(set[i].blue));
            }
        });
    }
    // "line number red,green,blue brand" of stop layer i.
    std::string layer(int i)
    {
        // Filled inside the closure, because the thread data's strings are read on the window
        // thread and must be copied there.
        std::string out;
        onUIThread([&] {
            UEPI::IThreadData* t =
                combined().getStopLayer(static_cast<unsigned short>(i))->getThreadData();
            out = std::string(t->getName()) + " " + t->getNumber() + " " +
                  std::to_string(t->getColor3()) + "," + std::to_string(t->getColor2()) + "," +
                  std::to_string(t->getColor1()) + " " + t->getBrand();
        });
        return out;
    }

    // Null between endHolder and the next makeHolder, and before SetUp has run.
    CUICEbyThreadBrand* holder = nullptr;
    ebytest::CNotifications listNotes;
};

TEST_F(EbyThreadBrand, ChartLinesBecomeThreads)
{
    struct Case
    {
        const char* line;
        std::vector<std::string> threads;
    };
    // A line needs seven fields, and an empty seventh counts only if a comma follows it: "1,2,"
    // gives no thread, "1,2,,8" gives blue 0. Colours are cut to a byte, so 300 becomes 300 - 256
    // = 44 and -1 becomes 255, while text without digits reads as 0. Leading zeros leave the
    // number, even if nothing remains, but a leading space protects them, as in " 07 ".
    const Case cases[] = {
        {"0020,Isacord 40,White,x,255,255,255", {"20|Isacord 40|White|255,255,255|20. White"}},
        {"12,Line,Six,x,1,2", {}},
        {"12,Line,Six,x,1,2,", {}},
        {"12,Line,Nine,x,1,2,3,4,5", {"12|Line|Nine|1,2,3|12. Nine"}},
        {"12,Line,Empty,x,,,9", {"12|Line|Empty|0,0,9|12. Empty"}},
        {"12,Line,Seventh empty,x,1,2,,8", {"12|Line|Seventh empty|1,2,0|12. Seventh empty"}},
        {"5,Line,Wide,x,300,-1,abc", {"5|Line|Wide|44,255,0|5. Wide"}},
        {"000,Line,Zeros,x,1,1,1", {"|Line|Zeros|1,1,1|. Zeros"}},
        {" 07 , Line ,Spaced,x, 4,5,6", {" 07 | Line |Spaced|4,5,6| 07 . Spaced"}},
        {"", {}},
    };
    // One list serves all the cases, so a case that expects no threads also shows that reading a
    // chart replaces the threads of the one before.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        readChart(c.line);
        EXPECT_EQ(threads(), c.threads);
    }
}

TEST_F(EbyThreadBrand, LineEndsOfEitherKindAndOverlongLinesReadSafely)
{
    // The blank line gives no thread, and the last line counts although no line end follows it,
    // hence three threads.
    const std::string lf = "1,L,A,x,1,2,3\n\n0002,L,B,x,4,5,6\n3,L,C,x,7,8,9";
    readChart(lf);
    const std::vector<std::string> expected = threads();
    ASSERT_EQ(expected.size(), 3u);

    // The same chart through unix2dos, a tool of its own.
    ebytest::STemporaryFolder folder;
    const std::filesystem::path file = folder.path / "chart.txt";
    // The temporary stream is closed at the end of this statement, so the tool finds the complete
    // file. Binary mode keeps the line feeds as written.
    std::ofstream(file, std::ios::binary) << lf;
    const std::string command = "unix2dos -q '" + file.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string crlf = UEPTest::readFile(file);
    // Without this check an unconverted file would pass the comparison below without testing
    // anything.
    ASSERT_NE(crlf.find("\r\n"), std::string::npos);
    readChart(crlf);
    EXPECT_EQ(threads(), expected);
    readChart("1,L,A,x,1,2,3\r2,L,B,x,4,5,6\r");
    EXPECT_EQ(threads().size(), 2u) << "a lone carriage return ends a line too";

    // The first 499 characters of a long line are kept, the rest up to its end skipped.
    readChart(std::string(2000, 'A') + "\n7,L,Good,x,1,1,1\n");
    // The 2000 letters hold no comma and give no thread; their tail is not taken for a further
    // line, and reading resumes properly at the line after.
    EXPECT_EQ(threads(), std::vector<std::string>{"7|L|Good|1,1,1|7. Good"});
    // The text before the digits takes 10 characters, so 489 of the 495 ones fit into the 499
    // kept. The line then ends within its fifth field and is dropped for want of seven.
    readChart("8,L,Cut,x," + std::string(495, '1') + ",2,3\n");
    EXPECT_TRUE(threads().empty()) << "green and blue lie beyond the kept characters";
    // All seven fields lie in the first 16 characters, so cutting the commas behind them loses
    // nothing.
    readChart("9,L,Kept,x,1,2,3" + std::string(1500, ',') + "\n");
    EXPECT_EQ(threads(), std::vector<std::string>{"9|L|Kept|1,2,3|9. Kept"});

    // An empty chart empties the list.
    onUIThread([&] { list().setValue(1.0f); });
    readChart("");
    // The value set just before must not outlive the threads it pointed at: the selection falls
    // back to -1, and asking for an item gives null.
    EXPECT_TRUE(threads().empty());
    EXPECT_EQ(selected(), -1);
    onUIThread([&] {
        EXPECT_FALSE(list().isHighlighted());
        EXPECT_EQ(list().getItem(0.0f), nullptr);
    });
}

TEST_F(EbyThreadBrand, ThreadSwatchAndTextAreMadeOnceFromTheThread)
{
    readChart("0020,Lumen 40,White,x,250,128,7");
    onUIThread([&] {
        CThreadList::CThread& t = *list().getThread(0);
        // Items are looked up by a float index that is truncated, so 0.9 still means thread 0. The
        // maximum is the last valid index, 0 for a single thread.
        EXPECT_EQ(list().getItem(0.0f), &t);
        EXPECT_EQ(list().getItem(0.9f), &t) << "truncated";
        EXPECT_EQ(list().getItem(1.0f), nullptr);
        EXPECT_EQ(list().getMaximum(), 0.0f);
        UIF::IUIFTextProvider* text = t.getTextProvider();
        EXPECT_STREQ(text->getText(), "20. White");
        // Local to the closure, so it has to be removed from the thread before the closure ends.
        ebytest::CNotifications notes;
        t.addObserver(&notes);
        t.setBrand("Snow");
        t.setColor3(1);
        // One notification for each of the two setters.
        EXPECT_EQ(notes.take(), 2);
        // The text provider is made on the first request and then kept. A later change of the
        // brand therefore doesn't reach the text, which still says "White".
        EXPECT_EQ(t.getTextProvider(), text);
        EXPECT_STREQ(t.getTextProvider()->getText(), "20. White") << "kept as first made";
        t.removeObserver(&notes);
    });
}

TEST_F(EbyThreadBrand, TheCurrentStopLayerSelectsItsChartThread)
{
    // Three ways for a layer's line to relate to the chart's "Lumen 40": the same but for case, a
    // different line, and a mere beginning of it.
    designsWithThreads(
        {{"LUMEN 40", "30", 1, 2, 3}, {"Corda 30", "30", 1, 2, 3}, {"Lum", "50", 1, 2, 3}});
    // Selected before the chart is read, so the expected selection has to come from reading the
    // chart itself. The chart's "0030" is stored as "30" and matches the layer's number at index
    // 1.
    onDesign([](Design& d) { d.selectStopLayer(0); });
    readChart("0010,Lumen 40,White,x,255,255,255\n0030,Lumen 40,Grey,x,140,140,140\n"
              "0050,Lumen 40,Black,x,0,0,0\n");
    EXPECT_EQ(selected(), 1) << "the line equal ignoring case, the number 30";

    // Drops the notifications of the steps so far, so that the next count covers the change of
    // layer alone.
    listNotes.take();
    onDesign([](Design& d) { d.selectStopLayer(1); });
    EXPECT_EQ(selected(), -1) << "another line";
    EXPECT_EQ(listNotes.take(), 0) << "no notification without a match";

    onDesign([](Design& d) { d.selectStopLayer(2); });
    EXPECT_EQ(selected(), 2) << "the chart's line begins with the layer's";
    EXPECT_EQ(listNotes.take(), 1);
}

TEST_F(EbyThreadBrand, TheNumberEntrySelectsTheThreadWrittenWithThatNumber)
{
    // The second and third threads both end up with the number "7". The entry is expected to
    // choose the earlier one, index 1.
    readChart("7a,L,A,x,1,1,1\n007,L,B,x,2,2,2\n7,L,C,x,3,3,3\n");
    listNotes.take();
    onUIThread([&] { list().getNumberEntry()->setText("7"); });
    EXPECT_EQ(selected(), 1) << "007 is read as 7, 7a is not 7";
    EXPECT_EQ(listNotes.take(), 1);
    // An unknown number clears the selection instead of keeping the last one.
    onUIThread([&] { list().getNumberEntry()->setText("99"); });
    EXPECT_EQ(selected(), -1);
    onUIThread([&] {
        // The search compares the number as stored, without its leading zeros. "7a" is found at
        // index 0, but "07" matches nothing, though the chart wrote "007".
        EXPECT_EQ(list().findThreadByNumber("7a"), 0);
        EXPECT_EQ(list().findThreadByNumber("07"), -1);
    });
}

TEST_F(EbyThreadBrand, ChoosingAThreadGivesItToTheCurrentStopLayer)
{
    // The brand "Mine" differs from the chart's colour names, so the check below can tell that it
    // was not overwritten.
    designsWithThreads({{"Lumen 40", "10", 1, 2, 3, "Mine"}, {"Lumen 40", "20", 4, 5, 6, "Mine"}});
    onDesign([](Design& d) { d.selectStopLayer(1); });
    readChart("0010,Lumen 40,White,x,255,250,245\n0040,Lumen 40,Charcoal,x,70,71,72\n");
    onUIThread([&] { list().getNumberEntry()->setText("40"); });
    listNotes.take();
    designCalls.take();
    // The number entry is expected to have selected index 1 already. Setting the same value again
    // must still assign the thread, notify once and empty the entry.
    onUIThread([&] { list().setValue(1.0f); });
    EXPECT_EQ(layer(1), "Lumen 40 40 70,71,72 Mine") << "colours, name and number; not the brand";
    EXPECT_EQ(layer(0), "Lumen 40 10 1,2,3 Mine");
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(listNotes.take(), 1);
    onUIThread([&] { EXPECT_STREQ(list().getNumberEntry()->getText(), ""); });
    EXPECT_FALSE(designCalls.take().empty()) << "the designs changed";

    // Without a combined design only the value changes.
    endHolder();
    // The design and its layers remain from the first half; only the new holder doesn't know them,
    // so layer 1 must keep thread 40.
    makeHolder(false);
    readChart("0010,Lumen 40,White,x,255,250,245\n");
    onUIThread([&] { list().setValue(0.0f); });
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(layer(1), "Lumen 40 40 70,71,72 Mine");
    // Both calls need a combined design; without one they have to return and leave the value at 0.
    onUIThread([&] {
        list().selectCurrentStopLayerThread();
        list().mapAllDesignStopLayers();
    });
    EXPECT_EQ(selected(), 0);
}

TEST_F(EbyThreadBrand, MappingTakesTheNearestColourOfTheSameLineOnly)
{
    // Layers 0 and 1 differ only in the case of their line. Mapping compares lines exactly,
    // whereas the selection of the current layer's thread ignores case.
    designsWithThreads({{"Lumen 40", "1", 100, 100, 100},
                        {"lumen 40", "1", 100, 100, 100},
                        {"Lumen 40", "1", 10, 0, 0},
                        {"Corda 30", "1", 100, 100, 100}});
    // Makes the third layer current, so that its new thread, chart index 2, is what the list
    // should select after mapping.
    onDesign([](Design& d) { d.selectStopLayer(2); });
    // Grey 100 lies as far from 90 as from 110 (the earlier wins); red 10 nearest black.
    readChart("1,Lumen 40,Below,x,90,90,90\n2,Lumen 40,Above,x,110,110,110\n"
              "3,Lumen 40,Black,x,0,0,0\n");
    // With the formula of the script in the next test, grey 100 is 237 + 400 + 262 = 899 from 90
    // and 241 + 400 + 258 = 899 from 110, a true tie.
    onUIThread([&] {
        EXPECT_EQ(CThreadList::colourDistance(*list().getThread(0), *list().getThread(1)),
                  CThreadList::colourDistance(*list().getThread(1), *list().getThread(0)));
    });
    listNotes.take();
    onUIThread([&] { list().createActionMapAllDesignStopLayers()->doExecute(0); });
    EXPECT_EQ(layer(0), "Lumen 40 1 90,90,90 Own") << "a tie keeps the earlier thread";
    EXPECT_EQ(layer(1), "lumen 40 1 100,100,100 Own") << "another case is another line";
    EXPECT_EQ(layer(2), "Lumen 40 3 0,0,0 Own");
    EXPECT_EQ(layer(3), "Corda 30 1 100,100,100 Own");
    EXPECT_EQ(selected(), 2) << "the current stop layer's thread";
    EXPECT_EQ(listNotes.take(), 1);
}

// The stop layers of every colour 0, 51, ..., 255 mapped against the shipped chart agree with
// the same distance worked out by python3.
TEST_F(EbyThreadBrand, MappingAgreesWithAnIndependentComputationOverTheShippedChart)
{
    const std::string chartPath =
        ebytest::sourceDir() +
        "/data/V/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryThreadCharts/Lumen40.txt";
    std::vector<SThread> layers;
    static const char* const kLine = "Lumen 40";
    // Steps of 85 give 0, 85, 170 and 255 for each colour, so 64 layers. Red is the outermost loop
    // and blue the innermost, as in the script, because the results are compared line by line.
    for (int r = 0; r <= 255; r += 85)
        for (int g = 0; g <= 255; g += 85)
            for (int b = 0; b <= 255; b += 85)
                layers.push_back({kLine, "0", r, g, b});
    designsWithThreads(layers);
    readChart(UEPTest::readFile(chartPath));
    // Guards against a chart that is missing or barely read, with which the comparison would mean
    // little.
    ASSERT_GT(threads().size(), 30u);
    onUIThread([&] { list().mapAllDesignStopLayers(); });

    ebytest::STemporaryFolder folder;
    const std::string script = (folder.path / "nearest.py").string();
    // The key pairs the distance with the row index, so a tie goes to the earlier row as in the
    // list. Stripping the zeros gives the number in the form the list stores.
    std::ofstream(script) << R"(import sys
chart = [l.split(',') for l in open(sys.argv[1], newline='').read().splitlines() if l]
def d(a, b):
    r = (a[0] + b[0]) // 2
    dr, dg, db = a[0] - b[0], a[1] - b[1], a[2] - b[2]
    return (((512 + r) * dr * dr) >> 8) + 4 * dg * dg + (((767 - r) * db * db) >> 8)
for r in range(0, 256, 85):
    for g in range(0, 256, 85):
        for b in range(0, 256, 85):
            best = min(range(len(chart)), key=lambda i: (d((r, g, b), [int(v) for v in chart[i][4:7]]), i))
            print(chart[best][0].lstrip('0'))
)";
    const std::string out = (folder.path / "out.txt").string();
    const std::string command = "python3 '" + script + "' '" + chartPath + "' > '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::istringstream numbers(UEPTest::readFile(out));
    std::string number;
    for (size_t i = 0; i < layers.size(); ++i)
    {
        // Stops if the script printed too few lines; otherwise the number of the previous layer
        // would be compared again.
        ASSERT_TRUE(std::getline(numbers, number));
        // Skips "Lumen 40 ", 9 characters, and takes one character more than the number has. The
        // space after it keeps "1" from matching a layer with "10".
        EXPECT_EQ(
            layer(static_cast<int>(i)).substr(std::string(kLine).size() + 1, number.size() + 1),
            number + " ")
            << "layer " << i;
    }
}

} // namespace

namespace
{

// The project's tool writes the shipped charts and test designs: twice the same bytes, and the
// bytes the source tree ships.
TEST(EbyThreadChartTool, WritesTheShippedFilesAndTheSameFilesTwice)
{
    const std::string tool = ebytest::sourceDir() + "/tools/designs/make_thread_charts.py";
    ebytest::STemporaryFolder first;
    ebytest::STemporaryFolder second;
    // Two separate runs into empty folders, so that output depending on the run, such as an
    // unstable order, shows up as a difference.
    for (const auto* folder : {&first, &second})
    {
        const std::string command = "python3 '" + tool + "' '" + folder->path.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    const std::string devices = "EBY_DATA/INTERN_EBY_DESIGNS/";
    for (const std::string& file :
         {std::string("INTERN_EBY_DESIGNS4.xml"), std::string("INTERN_EBY_DESIGNS5.xml"),
          devices + "EmbroideryThreadCharts/Lumen40.txt",
          devices + "EmbroideryThreadCharts/Corda30.txt",
          devices + "EmbroideryTestDesigns/Grid.exp", devices + "EmbroideryTestDesigns/Squares.exp",
          devices + "EmbroideryTestDesigns/Stripes.exp"})
    {
        SCOPED_TRACE(file);
        const std::string made = UEPTest::readFile(first.path / file);
        // Two empty results would compare equal, so there must be content before the comparisons
        // say anything.
        EXPECT_FALSE(made.empty());
        EXPECT_EQ(made, UEPTest::readFile(second.path / file));
        EXPECT_EQ(made, UEPTest::readFile(ebytest::sourceDir() + "/data/V/" + file));
    }
}

} // namespace
