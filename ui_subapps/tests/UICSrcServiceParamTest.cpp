// The service screen's parameter models and maintenance actions on a window thread, with a
// parameter owner on its own thread that publishes parameters and records the change requests
// it gets, and a message-box factory that answers as the test says: the direction dial drawn on
// the in-memory screen, the foot control's two views, the maintenance ring and the dealer data
// read from files in a temporary "PC_CARD".
#include "ui_utilities/tests/UICIParamTestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "platform/win/tests/WinTestFolder.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_subapps/UICSrc/CUIActionFillDealerDataFromFile.h"
#include "ui_subapps/UICSrc/CUIActionResetServiceStitches.h"
#include "ui_subapps/UICSrc/CUICSrcModelFootControlKickBack.h"
#include "ui_subapps/UICSrc/CUICSrcModelFootControlPosition.h"
#include "ui_subapps/UICSrc/CUICSrcModelZLTDirection.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace srcparamtest
{

using Lines = std::vector<std::string>;
using UICIParamTest::makeParameter;

// The change requests as "<id>=<string>", "<id>=<long>" or "<id> without value", on the
// owner's thread.
class CRecordingOwner : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    CRecordingOwner() { subscribeAll(true); }
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        const PARI::CParameterPtr p = message.getParameter();
        std::string line = std::to_string(p->getId());
        const PARI::CVariant* value = p->getValue(PARI::TEMP, true);
        if (!PARI::CParameter::hasValue(p, PARI::TEMP, true))
            line += " without value";
        else if (value->isString())
            line += "=" + value->getString();
        else if (value->isLong())
            line += "=" + std::to_string(value->getLong());
        else
            line += "=?";
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    Lines m_lines;
};

// The boxes shown, "<type>|<text>"; a box of type 5 gets the note typed into its parameter,
// and every box answers the result given.
class CAnsweringBoxes : public UICUtil::IUIWinMsgBox::IFactory
{
public:
    CAnsweringBoxes(Lines& shown, std::string note, int result)
        : m_shown(shown), m_note(std::move(note)), m_result(result)
    {
    }
    int create(int boxType, const char* text, const PARI::CParameterHandle& parameter,
               UICUtil::IUIWinMsgBox**) override
    {
        m_shown.push_back(std::to_string(boxType) + "|" + (text != nullptr ? text : "(null)"));
        if (boxType == UICUtil::IUIWinMsgBox::kEditParameter && !parameter.isNull() &&
            m_result == UICUtil::IUIWinMsgBox::kConfirmed)
            parameter->setTempValue(new PARI::CVariant(m_note));
        return m_result;
    }

private:
    Lines& m_shown;
    std::string m_note;
    int m_result;
};

// The parameter fixture's pieces without its owner, whose record of a change request needs a
// value: a window thread, and a publisher and the recording owner on a thread of their own.
class UICSrcServiceParam : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_win = std::make_unique<MSGITest::CTestThread>("WinThread", 0);
        m_ownerThread = std::make_unique<MSGITest::CTestThread>("ParamOwner", 0);
        m_ownerThread->run([this] {
            m_owner = std::make_unique<CRecordingOwner>();
            m_publisher =
                std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
        });
        onWin([this] { m_parameters = std::make_unique<UICI::CUIParameters>(); });
    }
    void TearDown() override
    {
        onWin([this] {
            UICUtil::IUIWinMsgBox::deleteFactory();
            m_parameters.reset();
        });
        m_ownerThread->run([this] {
            m_publisher.reset();
            m_owner.reset();
        });
        m_ownerThread.reset();
        m_win.reset();
        FSAI::IAbstractFactory::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        MSGITest::CMessagingFixture::TearDown();
    }

    // Runs on the window thread and waits until the requests it sent have arrived.
    void onWin(std::function<void()> fn)
    {
        m_win->run(std::move(fn));
        OXF::waitAllIdle();
    }
    // Published as the parameters' owner; every receiver has it on return.
    void publish(const PARI::CParameterPtr& parameter)
    {
        m_ownerThread->run([&] { m_publisher->send(parameter); });
        OXF::waitAllIdle();
    }
    void publishText(int id, const char* text)
    {
        publish(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(text))));
    }
    // The boxes answer with the note and result from now on.
    void boxesAnswer(const std::string& note, int result)
    {
        onWin([&] { UICUtil::IUIWinMsgBox::setFactory(new CAnsweringBoxes(shown, note, result)); });
    }
    Lines changes()
    {
        OXF::waitAllIdle();
        return m_owner->take();
    }

    WinTestFolder folder;
    std::unique_ptr<UICI::CUIParameters> m_parameters;
    Lines shown;

private:
    std::unique_ptr<MSGITest::CTestThread> m_win;
    std::unique_ptr<MSGITest::CTestThread> m_ownerThread;
    std::unique_ptr<CRecordingOwner> m_owner;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> m_publisher;
};

// ---- the dial and the foot control

// The dial on a widget at (0, 0), derived by hand: centre ((0 + right) / 2, (0 + bottom) / 2),
// radius min(width, height) / 2 - 4, tip centre + radius * (cos, -sin).
//   90 degrees on 41 x 41: centre (20, 20), radius 16, tip (20, 4); the needle at (20, 12).
//   0 degrees on 100 x 50: centre (49, 24), radius 21, tip (70, 24); the needle at (60, 24).
// Beyond the tip's 7 x 7 mark the screen keeps its white: (20, 0) and (75, 24).
TEST_F(UICSrcServiceParam, TheDirectionDialPointsAtTheParameterFromTheWidgetsCentre)
{
    struct Case
    {
        float degrees;
        int width, height;
        int cx, cy, tipX, tipY, needleX, needleY, outsideX, outsideY;
    };
    const Case cases[] = {{90.0F, 41, 41, 20, 20, 20, 4, 20, 12, 20, 0},
                          {0.0F, 100, 50, 49, 24, 70, 24, 60, 24, 75, 24}};
    for (const Case& c : cases)
    {
        publish(
            makeParameter<float>(PARI::ZLT_DIRECTION, c.degrees, std::nullopt, -180.0F, 180.0F));
        PegKit kit(120, 60);
        onWin([&] {
            auto* model = new UICSrc::CUICSrcModelZLTDirection(m_parameters.get());
            ASSERT_TRUE(model->createThings());
            EXPECT_FLOAT_EQ(model->getValue(), c.degrees);
            EXPECT_FLOAT_EQ(model->getMinimum(), -180.0F);
            EXPECT_FLOAT_EQ(model->getMaximum(), 180.0F);
            UIF::IUIFBitmapProvider* drawer = model->getBitmapProvider();
            ASSERT_NE(drawer, nullptr);
            EXPECT_EQ(drawer->getBitmap(), nullptr);
            auto* widget = new UIF::CUIFPanel(0, 0, c.width, c.height, model);
            kit.pm->add(widget, false);
            kit.pm->beginDraw();
            kit.pm->drawRectangle(PegRect(0, 0, 119, 59), PegColor(0xFFFF, 0xFFFF), 0);
            kit.pm->endDraw();
            widget->beginDraw();
            drawer->drawMissing(widget);
            drawer->drawMissing(nullptr); // no widget: nothing
            widget->endDraw();
            using Dial = UICSrc::CUICSrcModelZLTDirection;
            EXPECT_EQ(kit.screen.getPixel(c.cx, c.cy), Dial::kCentreColour) << c.degrees;
            EXPECT_EQ(kit.screen.getPixel(c.tipX, c.tipY), Dial::kTipColour) << c.degrees;
            EXPECT_EQ(kit.screen.getPixel(c.needleX, c.needleY), Dial::kNeedleColour) << c.degrees;
            EXPECT_EQ(kit.screen.getPixel(c.outsideX, c.outsideY), 0xFFFF) << c.degrees;
            kit.pm.reset();
            model->terminate();
        });
    }
}

TEST_F(UICSrcServiceParam, ANegativeFootControlPositionReadsZeroWithoutTextAndLightsTheKickBack)
{
    UICSrc::CUICSrcModelFootControlPosition* position = nullptr;
    UICSrc::CUICSrcModelFootControlKickBack* kickBack = nullptr;
    UICIParamTest::CCountingObserver positionSeen;
    UICIParamTest::CCountingObserver kickBackSeen;
    onWin([&] {
        position = new UICSrc::CUICSrcModelFootControlPosition(m_parameters.get());
        kickBack = new UICSrc::CUICSrcModelFootControlKickBack(m_parameters.get());
        EXPECT_EQ(position->getTextProvider(), nullptr) << "not bound yet";
        ASSERT_TRUE(position->createThings());
        ASSERT_TRUE(kickBack->createThings());
        position->addObserver(&positionSeen);
        kickBack->addObserver(&kickBackSeen);
    });
    struct Case
    {
        int32_t published;
        float value;
        // Empty: a provider of no text, so that no number is drawn either.
        const char* text;
        bool kickBackLit;
    };
    const Case cases[] = {{-5, 0.0F, "", true}, {40, 40.0F, "40", false}, {0, 0.0F, "0", false}};
    int round = 0;
    for (const Case& c : cases)
    {
        publish(makeParameter<int32_t>(PARI::SRC_FOOT_CONTROL_POSITION, c.published, std::nullopt,
                                       -10, 100));
        ++round;
        onWin([&] {
            EXPECT_EQ(positionSeen.count, round) << c.published;
            EXPECT_EQ(kickBackSeen.count, round) << c.published;
            EXPECT_FLOAT_EQ(position->getMinimum(), 0.0F);
            EXPECT_FLOAT_EQ(position->getMaximum(), 100.0F);
            EXPECT_FLOAT_EQ(position->getValue(), c.value) << c.published;
            UIF::IUIFTextProvider* text = position->getTextProvider();
            if (text == nullptr)
                ADD_FAILURE() << "no text for " << c.published;
            else
                EXPECT_STREQ(text->getText() != nullptr ? text->getText() : "", c.text);
            EXPECT_EQ(kickBack->isHighlighted(), c.kickBackLit) << c.published;
        });
    }
    onWin([&] {
        position->removeObserver(&positionSeen);
        kickBack->removeObserver(&kickBackSeen);
        position->terminate();
        kickBack->terminate();
        EXPECT_EQ(m_parameters->getAdapterCount(), 0U) << "the adapter went with its models";
    });
}

// ---- the maintenance ring

TEST_F(UICSrcServiceParam, AMaintenanceNoteTakesTheFreeSlotClearsTheNextAndRestartsTheCounter)
{
    struct Case
    {
        const char* what;
        std::vector<int> filled; // published with a note before the action
        Lines sent;
    };
    const Case cases[] = {
        {"all five empty", {}, {"478=oil changed", "479 without value", "252=0"}},
        {"the next", {478}, {"479=oil changed", "480 without value", "252=0"}},
        {"the fifth, then round",
         {478, 479, 480, 481},
         {"482=oil changed", "478 without value", "252=0"}},
        {"a gap is the free slot",
         {478, 480, 481, 482},
         {"479=oil changed", "480 without value", "252=0"}},
    };
    boxesAnswer("oil changed", UICUtil::IUIWinMsgBox::kConfirmed);
    for (const Case& c : cases)
    {
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        for (int id : c.filled)
            publishText(id, "earlier");
        onWin([] { UICSrc::CUIActionResetServiceStitches().execute(); });
        EXPECT_EQ(changes(), c.sent) << c.what;
        EXPECT_EQ(shown, Lines{"5|"}) << c.what;
        shown.clear();
    }
}

TEST_F(UICSrcServiceParam, ACancelledOrEmptyNoteOrAFullRingChangesNothing)
{
    struct Case
    {
        const char* what;
        const char* note;
        int result;
        int filled;
        Lines boxes;
    };
    const Case cases[] = {
        {"cancelled", "oil changed", UICUtil::IUIWinMsgBox::kCancelled, 0, {"5|"}},
        {"empty note", "", UICUtil::IUIWinMsgBox::kConfirmed, 0, {"5|"}},
        {"all five filled", "oil changed", UICUtil::IUIWinMsgBox::kConfirmed, 5, {}},
    };
    for (const Case& c : cases)
    {
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        for (int i = 0; i < c.filled; ++i)
            publishText(PARI::SRC_MAINTENANCE1 + i, "earlier");
        boxesAnswer(c.note, c.result);
        onWin([] { UICSrc::CUIActionResetServiceStitches().execute(); });
        EXPECT_EQ(changes(), Lines{}) << c.what;
        EXPECT_EQ(shown, c.boxes) << c.what;
        shown.clear();
    }
}

// ---- the dealer data

TEST_F(UICSrcServiceParam, DealerDataTakesTheFirstFourNonEmptyLinesOfTheCardFile)
{
    const std::string longLine(10000, 'x');
    struct Case
    {
        const char* what;
        std::string content;
        Lines sent;
    };
    const Case cases[] = {
        {"LF, CR LF, an empty line, no break at the end",
         "A\nB\r\n\nC",
         {"284=A", "285=B", "286=C"}},
        {"six lines", "1\n2\n3\n4\n5\n6\n", {"284=1", "285=2", "286=3", "287=4"}},
        {"three lines ending in a break", "A\nB\nC\n", {"284=A", "285=B", "286=C", "287="}},
        {"CR alone and CR CR", "A\rB\r\rC\r", {"284=A", "285=B", "286=C", "287="}},
        {"empty file", "", {}},
        {"only line breaks", "\r\n\n\r", {"284="}},
        {"a line beyond the text entry's 199 characters",
         longLine + "\nB",
         {"284=" + longLine.substr(0, 199), "285=B"}},
        {"8-bit text",
         "Stra\xdf"
         "e 1\n",
         {"284=Stra\xdf"
          "e 1",
          "285="}},
    };
    boxesAnswer("", UICUtil::IUIWinMsgBox::kConfirmed);
    for (const Case& c : cases)
    {
        folder.write("AppData/PC_CARD/dealerdata.txt", c.content);
        onWin([] {
            UICSrc::CUIActionFillDealerDataFromFile action(
                UICSrc::CUIActionFillDealerDataFromFile::kDealerFile);
            action.execute();
        });
        EXPECT_EQ(changes(), c.sent) << c.what;
        EXPECT_EQ(shown, Lines{}) << c.what;
    }
}

// The file is read as far as its fourth line: what follows may be as large as it likes, while four
// lines not done within the bound are no dealer data and change nothing.
TEST_F(UICSrcServiceParam, ADealerFileIsReadOnlyAsFarAsItsFourLines)
{
    const std::size_t bound = UICSrc::CUIActionFillDealerDataFromFile::kMaxFileBytes;
    struct Case
    {
        const char* what;
        std::string content;
        Lines sent;
        Lines boxes;
    };
    const Case cases[] = {
        {"four lines and 8 MB after them",
         "1\n2\n3\n4\n" + std::string(8 << 20, 'z'),
         {"284=1", "285=2", "286=3", "287=4"},
         {}},
        {"one line just within the bound",
         std::string(bound, 'x'),
         {"284=" + std::string(199, 'x')},
         {}},
        {"one line beyond the bound",
         std::string(bound + 1, 'x'),
         {},
         {"0|File dealerdata.txt is too large!"}},
        {"two lines, then line breaks beyond the bound",
         "A\nB" + std::string(bound, '\n'),
         {},
         {"0|File dealerdata.txt is too large!"}},
    };
    boxesAnswer("", UICUtil::IUIWinMsgBox::kConfirmed);
    for (const Case& c : cases)
    {
        folder.write("AppData/PC_CARD/dealerdata.txt", c.content);
        onWin([] {
            UICSrc::CUIActionFillDealerDataFromFile(
                UICSrc::CUIActionFillDealerDataFromFile::kDealerFile)
                .execute();
        });
        EXPECT_EQ(changes(), c.sent) << c.what;
        EXPECT_EQ(shown, c.boxes) << c.what;
        shown.clear();
    }
}

TEST_F(UICSrcServiceParam, AMissingDealerFileShowsItsNameInABoundedTextAndSendsNothing)
{
    boxesAnswer("", UICUtil::IUIWinMsgBox::kConfirmed);
    const std::string longName(300, 'n');
    struct Case
    {
        std::string path;
        std::string text;
    };
    // "File " and " not found!" take 16 of the 199 characters: a longer name keeps its first 183.
    const Case cases[] = {
        {"PC_CARD\\dealerdata.txt", "File dealerdata.txt not found!"},
        {"dealerdata.txt", "File dealerdata.txt not found!"},
        {"PC_CARD\\" + longName, "File " + longName.substr(0, 183) + " not found!"},
    };
    for (const Case& c : cases)
    {
        onWin([&] { UICSrc::CUIActionFillDealerDataFromFile(c.path).execute(); });
        EXPECT_EQ(changes(), Lines{}) << c.path;
        EXPECT_EQ(shown, Lines{"0|" + c.text}) << c.path;
        EXPECT_LE(c.text.size(), UICSrc::CUIActionFillDealerDataFromFile::kTextSize - 1);
        shown.clear();
    }
    // Without the file access there is no file either.
    FSAI::IAbstractFactory::deleteInstance();
    onWin([] { UICSrc::CUIActionFillDealerDataFromFile("PC_CARD\\dealerdata.txt").execute(); });
    EXPECT_EQ(shown, Lines{"0|File dealerdata.txt not found!"});
    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
}

} // namespace srcparamtest
