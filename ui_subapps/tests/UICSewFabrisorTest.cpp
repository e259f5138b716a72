// The fabric advisor on the window thread in virtual time: its data read from files in a fresh
// drive V:, its page, fabric, technique and parameter models, and the apply with the sewing
// control recording the stitch it is asked to select and a parameter owner recording the change
// requests. No persistence manager runs, so every load reads the file.
//
// The small data set ("three fabrics") is written here in the serialised-object XML form: three
// fabrics "Light", "Medium", "Heavy" with 2, 3 and 1 techniques; Medium's technique 0 "Seam" sets
// 43 = 7, 14 = 4.5 and 217 = "1A"; its technique 1 "Hem" sets 43 = 9 and 217 = "2B"; its
// technique 2 "Plain" only 14 = 2.0.
#include "cmake/TestSourceRoot.h"
#include "ui_utilities/tests/UICIParamTestSupport.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewFabrisor.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fabrisortest
{

using UICSew::CUICSewFabrisor;

// Records the stitch numbers the advisor selects.
class CStitchRecordingControl : public UICSew::CUICSewControl
{
public:
    bool selectPatternByNumber(int number) override
    {
        selected.push_back(number);
        return true;
    }
    std::vector<int> selected;
};

std::string parameter(int id, int type, const std::string& value)
{
    return "<Element TYPE=\"Parameter\"><PARAM_ID>" + std::to_string(id) +
           " </PARAM_ID><MIN_VALUE TYPE=\"VARIANT\"><VARIANT_TYPE>0 </VARIANT_TYPE></MIN_VALUE>"
           "<VALUE TYPE=\"VARIANT\"><VARIANT_TYPE>" +
           std::to_string(type) + " </VARIANT_TYPE><VARIANT_VALUE>" + value +
           " </VARIANT_VALUE></VALUE><MAX_VALUE TYPE=\"VARIANT\"><VARIANT_TYPE>0 "
           "</VARIANT_TYPE></MAX_VALUE></Element>\n";
}

std::string technique(const std::string& label, const std::vector<std::string>& parameters)
{
    std::string content;
    for (const std::string& p : parameters)
        content += p;
    return "<Element TYPE=\"CTechnic\"><Label>\"" + label +
           "\"</Label><Image>\"\"</Image><Parameters TYPE=\"ParameterSet\"><Content SIZE=\"" +
           std::to_string(parameters.size()) + " \">\n" + content +
           "</Content></Parameters></Element>\n";
}

std::string fabric(const std::string& label, const std::vector<std::string>& techniques)
{
    std::string content;
    for (const std::string& t : techniques)
        content += t;
    return "<Element TYPE=\"Fabric\"><Label>\"" + label +
           "\"</Label><Image>\"\"</Image><Technics SIZE=\"" + std::to_string(techniques.size()) +
           " \">\n" + content + "</Technics></Element>\n";
}

std::string document(const std::vector<std::string>& fabrics)
{
    std::string content;
    for (const std::string& f : fabrics)
        content += f;
    return "<OBJECT>\n<SewFabrisor ID=\"1 \" VERSION=\"0 \">\n<Fabrics SIZE=\"" +
           std::to_string(fabrics.size()) + " \">\n" + content + "</Fabrics>\n</SewFabrisor>\n" +
           "</OBJECT>\n";
}

std::string threeFabrics()
{
    return document({
        fabric("Light", {technique("Seam", {parameter(43, 2, "1")}),
                         technique("Overcast", {parameter(43, 2, "2")})}),
        fabric("Medium", {technique("Seam", {parameter(14, 3, "4.5"), parameter(43, 2, "7"),
                                             parameter(217, 4, "\"1A\"")}),
                          technique("Hem", {parameter(43, 2, "9"), parameter(217, 4, "\"2B\"")}),
                          technique("Plain", {parameter(14, 3, "2.0")})}),
        fabric("Heavy", {technique("Seam", {parameter(43, 2, "1")})}),
    });
}

std::string sourceDir()
{
    return t52test::sourceRoot();
}

class UICSewFabrisor : public UICIParamTest::CParamFixture
{
protected:
    void SetUp() override
    {
        UICIParamTest::CParamFixture::SetUp();
        m_folder = std::make_unique<WinTestFolder>();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        onWin([this] {
            m_control = std::make_unique<CStitchRecordingControl>();
            m_fabrisor = new CUICSewFabrisor(m_control.get(), nullptr);
            m_fabrisor->createThings();
        });
    }
    void TearDown() override
    {
        onWin([this] {
            m_fabrisor->terminate();
            m_control.reset();
        });
        FSAI::IAbstractFactory::deleteInstance();
        m_folder.reset();
        UICIParamTest::CParamFixture::TearDown();
    }

    void writeV(const std::string& name, const std::string& text)
    {
        std::ofstream(m_folder->root + "/AppData/V/" + name, std::ios::binary) << text;
    }

    // Loads "SewFabrisor1.xml" as the dialog's opening does.
    void open()
    {
        onWin([this] { m_fabrisor->load(); });
    }

    float page()
    {
        float value = -9;
        onWin([&] { value = m_fabrisor->getPageModel()->getValue(); });
        return value;
    }

    // The labels of the current technique list, by item.
    std::string techniques()
    {
        std::string text;
        onWin([&] {
            UIF::CUIFValueModel* list = m_fabrisor->getTechniquesModel();
            text = std::to_string(static_cast<int>(list->getMinimum())) + ".." +
                   std::to_string(static_cast<int>(list->getMaximum())) + ":";
            for (int i = -1; i <= 4; ++i)
                if (UIF::CUIFPresentationModel* item = list->getItem(static_cast<float>(i)))
                    text += " " + std::string(item->getTextProvider()->getText());
        });
        return text;
    }

    // The parameter model's text, "-" when it shows nothing.
    std::string shown(int id)
    {
        std::string text;
        onWin([&] {
            UIF::CUIFValueModel* model = m_fabrisor->getParameterModel(id);
            text = model->isVisible() ? model->getTextProvider()->getText() : "-";
        });
        return text;
    }

    CUICSewFabrisor* m_fabrisor = nullptr;
    std::unique_ptr<CStitchRecordingControl> m_control;
    std::unique_ptr<WinTestFolder> m_folder;
};

TEST_F(UICSewFabrisor, WithoutDataEveryFabricIndexStaysOnTheFabricPage)
{
    open();
    onWin([this] {
        EXPECT_FALSE(m_fabrisor->isLoaded());
        EXPECT_EQ(m_fabrisor->getFabricsModel()->getMinimum(), 0.0F);
        EXPECT_EQ(m_fabrisor->getFabricsModel()->getMaximum(), -1.0F);
        EXPECT_EQ(m_fabrisor->getFabricsModel()->getValue(), -1.0F);
    });
    for (int index : {0, 1, 2, -1})
    {
        onWin([&] { m_fabrisor->getFabricsModel()->setValue(static_cast<float>(index)); });
        EXPECT_EQ(page(), 0.0F) << "fabric " << index;
        EXPECT_EQ(techniques(), "-1..0:") << "fabric " << index;
    }
    // Apply with nothing chosen does nothing, now and later.
    onWin([this] { m_fabrisor->applySettings(); });
    OXF::stepMs(1000);
    onWin([] {});
    EXPECT_TRUE(m_control->selected.empty());
    EXPECT_TRUE(requests().empty());
}

TEST_F(UICSewFabrisor, ChoosingFabricAndTechniqueMovesThePages)
{
    writeV("SewFabrisor1.xml", threeFabrics());
    open();
    onWin([this] {
        ASSERT_TRUE(m_fabrisor->isLoaded());
        EXPECT_EQ(m_fabrisor->getFabricsModel()->getMaximum(), 2.0F);
        EXPECT_STREQ(m_fabrisor->getFabricsModel()->getItem(2)->getTextProvider()->getText(),
                     "Heavy");
        EXPECT_EQ(m_fabrisor->getFabricsModel()->getItem(3), nullptr);
    });
    EXPECT_EQ(page(), 0.0F);

    // Fabric 2 of 3 (index 1): page 1 with its three techniques; it is highlighted alone.
    onWin([this] { m_fabrisor->getFabricsModel()->setValue(1); });
    EXPECT_EQ(page(), 1.0F);
    EXPECT_EQ(techniques(), "0..2: Seam Hem Plain");
    onWin([this] {
        EXPECT_FALSE(m_fabrisor->getFabricsModel()->getItem(0)->isHighlighted());
        EXPECT_TRUE(m_fabrisor->getFabricsModel()->getItem(1)->isHighlighted());
    });

    // A technique: page 2; back to -1 with the fabric chosen: page 1; beyond the list: page 2.
    struct Case
    {
        int technique;
        float page;
    };
    for (const Case& c : {Case{1, 2.0F}, Case{-1, 1.0F}, Case{7, 2.0F}, Case{0, 2.0F}})
    {
        onWin([&] { m_fabrisor->getTechniquesModel()->setValue(static_cast<float>(c.technique)); });
        EXPECT_EQ(page(), c.page) << "technique " << c.technique;
        onWin([&] { EXPECT_EQ(m_fabrisor->getSelectedTechnique(), c.technique); });
    }

    // Fabric -1: page 0, the proxy empty (-1 to 0, no items), nothing highlighted.
    onWin([this] { m_fabrisor->selectFabric(-1); });
    EXPECT_EQ(page(), 0.0F);
    EXPECT_EQ(techniques(), "-1..0:");
    onWin([this] {
        EXPECT_FALSE(m_fabrisor->getFabricsModel()->getItem(1)->isHighlighted());
        EXPECT_EQ(m_fabrisor->getSelectedTechnique(), -1);
    });

    // A technique when no fabric is chosen: page 2 for an index, page 0 for -1.
    onWin([this] { m_fabrisor->selectTechnique(0); });
    EXPECT_EQ(page(), 2.0F);
    onWin([this] { m_fabrisor->selectTechnique(-1); });
    EXPECT_EQ(page(), 0.0F);
}

TEST_F(UICSewFabrisor, ParameterModelsShowTheChosenTechniqueNotTheMachine)
{
    writeV("SewFabrisor1.xml", threeFabrics());
    open();
    // The machine's own recommendation is published; the advisor's models do not follow it.
    publish(UICIParamTest::makeParameter<std::string>(217, "9XZ"));
    EXPECT_EQ(shown(217), "-");
    EXPECT_EQ(shown(43), "-");

    onWin([this] {
        m_fabrisor->selectFabric(1);
        m_fabrisor->selectTechnique(0);
    });
    EXPECT_EQ(shown(217), "1A");
    EXPECT_EQ(shown(43), "7");

    // The next technique updates the models already made; one it lacks shows nothing.
    onWin([this] { m_fabrisor->selectTechnique(2); });
    onWin([this] {
        auto* foot = dynamic_cast<UICI::CUIParamAdapter*>(m_fabrisor->getParameterModel(217));
        ASSERT_NE(foot, nullptr);
        EXPECT_TRUE(foot->getParameter().isNull());
        EXPECT_EQ(m_fabrisor->getParameterModel(217), foot) << "one adapter per id";
    });
    onWin([this] { m_fabrisor->selectTechnique(1); });
    EXPECT_EQ(shown(217), "2B");
    EXPECT_EQ(shown(43), "9");
}

TEST_F(UICSewFabrisor, ApplySelectsTheStitchAtOnceAndSendsTheRestAfter600ms)
{
    writeV("SewFabrisor1.xml", threeFabrics());
    open();
    onWin([this] {
        m_fabrisor->selectFabric(1);
        m_fabrisor->selectTechnique(0);
        m_fabrisor->createActionApplySettings()->execute();
    });
    EXPECT_EQ(m_control->selected, std::vector<int>{7});
    // 600 ms are 60 ticks: nothing before the last one.
    OXF::stepMs(590);
    onWin([] {});
    EXPECT_TRUE(requests().empty());
    OXF::stepMs(10);
    onWin([] {});
    EXPECT_EQ(requests(),
              (std::vector<std::string>{"change 14 float 4.500000", "change 217 string 1A"}));
    // Once only.
    OXF::stepMs(2000);
    onWin([] {});
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(m_control->selected, std::vector<int>{7});

    // A technique without a stitch sends its settings all the same.
    onWin([this] {
        m_fabrisor->selectTechnique(2);
        m_fabrisor->applySettings();
    });
    OXF::stepMs(600);
    onWin([] {});
    EXPECT_EQ(m_control->selected, std::vector<int>{7});
    EXPECT_EQ(requests(), std::vector<std::string>{"change 14 float 2.000000"});
}

TEST_F(UICSewFabrisor, ApplyingAgainWithinTheWaitSendsOneBurstAfterTheLast)
{
    writeV("SewFabrisor1.xml", threeFabrics());
    open();
    onWin([this] {
        m_fabrisor->selectFabric(1);
        m_fabrisor->selectTechnique(1);
        m_fabrisor->applySettings();
    });
    OXF::stepMs(300);
    onWin([this] { m_fabrisor->applySettings(); });
    EXPECT_EQ(m_control->selected, (std::vector<int>{9, 9}));
    OXF::stepMs(590);
    onWin([] {});
    EXPECT_TRUE(requests().empty()) << "the wait restarted at the second apply";
    OXF::stepMs(10);
    onWin([] {});
    EXPECT_EQ(requests(), std::vector<std::string>{"change 217 string 2B"});
    OXF::stepMs(1000);
    onWin([] {});
    EXPECT_TRUE(requests().empty());
}

TEST_F(UICSewFabrisor, AFabricWrittenAsNullIsDroppedAndTheOthersKeepTheirOrder)
{
    std::string text = document({fabric("First", {}), "<Element TYPE=\"NULL\"/>\n",
                                 fabric("Third", {technique("Seam", {parameter(43, 2, "1")})})});
    writeV("SewFabrisor1.xml", text);
    open();
    onWin([this] {
        EXPECT_TRUE(m_fabrisor->isLoaded());
        ASSERT_EQ(m_fabrisor->getFabrics().size(), 2U);
        EXPECT_EQ(m_fabrisor->getFabricsModel()->getMaximum(), 1.0F);
        EXPECT_EQ(m_fabrisor->getFabrics()[0]->getLabel(), "First");
        EXPECT_EQ(m_fabrisor->getFabrics()[1]->getLabel(), "Third");
        EXPECT_EQ(m_fabrisor->getFabrics()[0]->getMaximum(), -1.0F);
    });
}

TEST_F(UICSewFabrisor, AFileCutPartWayGivesNoFabricsEachTimeAndTheGoodFileReadsAfterwards)
{
    const std::string whole = threeFabrics();
    // Cut inside the second fabric, in its first technique's parameters.
    const size_t cut = whole.find("4.5");
    ASSERT_NE(cut, std::string::npos);
    writeV("SewFabrisor1.xml", whole.substr(0, cut));
    for (int opening = 1; opening <= 2; ++opening)
    {
        open();
        onWin([&] {
            EXPECT_FALSE(m_fabrisor->isLoaded()) << "opening " << opening;
            EXPECT_EQ(m_fabrisor->getFabricsModel()->getMaximum(), -1.0F) << "opening " << opening;
            m_fabrisor->selectFabric(0);
        });
        EXPECT_EQ(page(), 0.0F) << "opening " << opening;
    }
    writeV("SewFabrisor1.xml", whole);
    open();
    onWin([this] {
        EXPECT_TRUE(m_fabrisor->isLoaded());
        EXPECT_EQ(m_fabrisor->getFabricsModel()->getMaximum(), 2.0F);
        EXPECT_EQ(m_fabrisor->getSelectedFabric(), -1);
    });
    // Loaded once, the data stays: a broken file later changes nothing.
    writeV("SewFabrisor1.xml", whole.substr(0, cut));
    open();
    onWin([this] { EXPECT_EQ(m_fabrisor->getFabricsModel()->getMaximum(), 2.0F); });
}

// The shipped data: well-formed XML by xmllint, read whole, and every technique names a stitch
// number of the shipped catalogs (Practical 1-2, Buttonhole 51-56, Quilt 71, Decorative
// 101-102; data/README.md) and a help page that the language folder holds.
TEST_F(UICSewFabrisor, TheShippedFileIsWellFormedAndLoadsWhole)
{
    const std::string shipped = sourceDir() + "/data/V/SewFabrisor1.xml";
    ASSERT_EQ(std::system(("xmllint --noout '" + shipped + "'").c_str()), 0);
    std::ifstream in(shipped, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    writeV("SewFabrisor1.xml", text.str());
    open();
    const std::vector<int> numbers{1, 2, 51, 52, 53, 54, 55, 56, 71, 101, 102};
    onWin([&] {
        ASSERT_TRUE(m_fabrisor->isLoaded());
        ASSERT_EQ(m_fabrisor->getFabrics().size(), 6U);
        EXPECT_EQ(m_fabrisor->getFabrics()[0]->getLabel(), "Batiste");
        for (CUICSewFabrisor::CFabric* fabric : m_fabrisor->getFabrics())
        {
            ASSERT_FALSE(fabric->getTechniques().empty()) << fabric->getLabel();
            for (CUICSewFabrisor::CTechnic* technique : fabric->getTechniques())
            {
                PARI::CParameterPtr number;
                PARI::CParameterPtr page;
                technique->getParameter(number, PARI::SEW_COMBINATION_NUMBER);
                technique->getParameter(page, PARI::SEW_FABRISOR_HTML_URL);
                ASSERT_FALSE(number.isNull()) << technique->getLabel();
                ASSERT_FALSE(page.isNull()) << technique->getLabel();
                const int32_t stitch = number->getValue(PARI::TEMP, true)->getLong();
                EXPECT_NE(std::find(numbers.begin(), numbers.end(), stitch), numbers.end())
                    << fabric->getLabel() << " " << technique->getLabel() << " " << stitch;
                EXPECT_TRUE(std::filesystem::exists(sourceDir() + "/data/ui_language/english/" +
                                                    page->getValue(PARI::TEMP, true)->getString()))
                    << technique->getLabel();
            }
        }
    });
}

} // namespace fabrisortest
