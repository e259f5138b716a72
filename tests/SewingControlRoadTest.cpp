// The sewing control's road in the running machine: booted in this process on the virtual clock
// in a fresh copy of the data folder, with the shipped storage devices. A recording bus handler
// stands in for the sewing controller: it loads each reader's file with the element tree packer,
// keeps the combination (a new one, or the loaded patterns inserted after the given index),
// writes it through a save's writer, and answers each load as the controller does: it publishes
// the current pattern's index and sends a complete stitch snapshot of the whole combination
// from the stitch processor, in the machine's last published mode.
//
// A list click is the catalog's value model set to the item, as the list widget does. Thumbnails
// are three quarters of the width and a ninth of the height of the machine's screen, the window
// manager's root widget of 320 x 234: 240 x 26.
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementFactory.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "pattern_processor/USP/CProcessor.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PLA/CArchiveBasedDevice.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "runtime/MSBI/CMsgSewLoadAndInsertCombination.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/MSBI/CMsgSewSaveCombination.h"
#include "runtime/MSBI/CMsgSewStitchSnapShot.h"
#include "runtime/MSBI/CSewCombinationStitches.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/THMI/IWinThread.h"
#include "runtime/tests/MSGITestSupport.h"
#include "tests/T52ProcessTools.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;
using Control = UICSew::CUICSewControl;

// Bus thread: one line per message, "LoadNew <object id>", "Insert <object id> after <index>",
// "Save ok|failed"; a load that fails is "LoadNew failed" or "Insert failed".
class CStandInController : public MSBI::CMsgHandler
{
public:
    CStandInController()
    {
        for (int id : {MSBI::CMsgSewLoadNewCombination::ID,
                       MSBI::CMsgSewLoadAndInsertCombination::ID, MSBI::CMsgSewSaveCombination::ID})
            setSubscription(id, true);
    }
    const char* getName() const override { return "stand-in sewing controller"; }
    void dispatchMsg(MSBI::IMsg& message) override { message.dispatch(*this); }

    void handle(MSBI::CMsgSewLoadNewCombination& m) override
    {
        USP::CElementTreePacker packer;
        if (!load(m.getReader(), packer, "LoadNew"))
            return;
        packer.getCombination(m_combination);
        noteTitles();
        answer(0);
    }
    // The loaded combination's patterns go in after the index (-1: before the first); the
    // first of them is then the current pattern.
    void handle(MSBI::CMsgSewLoadAndInsertCombination& m) override
    {
        const int after = m.getInsertAfterIndex();
        USP::CElementTreePacker packer;
        if (!load(m.getReader(), packer, "Insert", " after " + std::to_string(after)))
            return;
        USP::AElementPtr loaded;
        packer.getCombination(loaded);
        if (m_combination.isNull() || loaded.isNull() || after < -1 ||
            after >= m_combination->getChildCount())
        {
            add("Insert refused");
            return;
        }
        const int first = after + 1;
        int position = first;
        while (loaded->getChildCount() > 0)
        {
            const USP::AElementPtr pattern(loaded->getChild(0));
            loaded->removeChild(pattern.get());
            m_combination->insertChild(pattern.get(), static_cast<unsigned>(position++));
        }
        noteTitles();
        answer(first);
    }
    void handle(MSBI::CMsgSewSaveCombination& m) override
    {
        USP::CElementTreePacker packer;
        packer.setElementFactory(USP::CElementFactory::getInstance());
        packer.setCombination(m_combination);
        const bool written = !m.getWriter().isNull() && !m_combination.isNull() &&
                             m.getWriter()->writeObject(&packer);
        add(std::string("Save ") + (written ? "ok" : "failed"));
    }

    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }
    std::size_t count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines.size();
    }
    // The titles of the patterns of the combination as last loaded or changed.
    Lines titles()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_titles;
    }

private:
    bool load(const SDDI::CReaderHandle& reader, USP::CElementTreePacker& packer,
              const std::string& what, const std::string& detail = "")
    {
        packer.setElementFactory(USP::CElementFactory::getInstance());
        packer.setObjectId(0);
        if (reader.isNull() || !reader->readObject(&packer))
        {
            add(what + " failed");
            return false;
        }
        add(what + " " + std::to_string(packer.getObjectId()) + detail);
        return true;
    }
    // The current pattern's index, then a complete snapshot of the whole combination (pattern
    // -1: the walk over every pattern, one record each).
    void answer(int current)
    {
        USP::CProcessor processor;
        processor.setMachineDefaultFactory(
            USP::CUspManager::getInstance()->getMachineDefaultFactory());
        processor.start(false);
        MSBI::CSewCombinationStitchesPtr records(new MSBI::CSewCombinationStitches);
        // In combination mode, as last published, the walk goes on from pattern to pattern;
        // in single mode it starts the first pattern over at its end.
        const PARI::CParameterPtr mode =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_MODE_IS_COMBINATION);
        if (!processor.setCombination(m_combination) ||
            (!mode.isNull() &&
             !processor.setControlLinkValue(mode, true, true, false, PARI::TEMP)) ||
            !processor.process(false))
        {
            add("process failed");
            return;
        }
        PARI::CParameterPtr range(
            new PARI::CParameter(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE,
                                 new PARI::CVariant(std::vector<double>{-4.5, 4.5})));
        // One walk of the whole combination: each snapshot call starts its records afresh.
        bool inRange = true;
        if (!processor.getVisualStitchSnapshot(-1, -1, records.get(), range, &inRange, nullptr,
                                               nullptr))
        {
            add("snapshot failed");
            return;
        }
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(new PARI::CParameter(
            PARI::SEW_ELEMENT_PATTERN_INDEX, new PARI::CVariant(static_cast<int32_t>(current)))));
        MSBI::IMsgBusMGR::findMsgBus()->sendMsg(new MSBI::CMsgSewStitchSnapShot(*records, true));
    }
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    void noteTitles()
    {
        Lines titles;
        for (int i = 0; !m_combination.isNull() && i < m_combination->getChildCount(); ++i)
        {
            std::string title;
            m_combination->getChild(i)->getTitle(title);
            titles.push_back(title);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_titles = titles;
    }

    USP::AElementPtr m_combination;
    std::mutex m_mutex;
    Lines m_lines;
    Lines m_titles;
};

// The modal boxes, answered 0 at once: "type text WxH".
class CConsentingBoxes : public UICUtil::IUIWinMsgBox::IFactory
{
public:
    explicit CConsentingBoxes(Lines& shown) : m_shown(shown) {}
    int create(int boxType, const char* text, const PARI::CParameterHandle& parameter,
               UICUtil::IUIWinMsgBox**) override
    {
        m_shown.push_back(std::to_string(boxType) + " " + (text != nullptr ? text : "-"));
        static_cast<void>(parameter);
        return UICUtil::IUIWinMsgBox::kConfirmed;
    }

private:
    Lines& m_shown;
};

std::string pictureSize(const PARI::CParameterPtr& thumbnail)
{
    if (!PARI::CParameter::hasValue(thumbnail, PARI::TEMP, true))
        return "none";
    const PARI::CVariant* value = thumbnail->getValue(PARI::TEMP, true);
    if (!value->isByteArray() || value->getByteArray() == nullptr)
        return "none";
    UIF::TUIFRef<UIF::CUIFStreamedBitmapProvider> decoded(new UIF::CUIFStreamedBitmapProvider());
    decoded->setData(value->getByteArray()->getData(), value->getByteArray()->getSize());
    const PegBitmap* bitmap = decoded->getBitmap();
    return bitmap == nullptr ? "undecodable"
                             : std::to_string(bitmap->width) + "x" + std::to_string(bitmap->height);
}

class SewingControlRoad : public t52process::CBootedMachineTest
{
protected:
    void SetUp() override
    {
        CBootedMachineTest::SetUp();
        ASSERT_TRUE(m_started);
        startControl();
    }
    void TearDown() override
    {
        stopControl();
        CBootedMachineTest::TearDown();
    }

    // The sewing control and the stand-in controller on the booted machine, the control in
    // single mode on its first state.
    void startControl()
    {
        m_ui =
            std::make_unique<MSGITest::CThreadRunner>(THMI::IWinThread::getInstance()->getThread());
        m_controller.registerAtMsgBus(1);
        ui([this] {
            control = new Control();
            ASSERT_TRUE(control->createThings());
            ASSERT_TRUE(control->setThread(THMI::IWinThread::getInstance()->getThread()));
            control->resolveRelations();
            control->initialize(UICI::CUIConfirmation::create(nullptr));
        });
        ASSERT_TRUE(settle([&] { return control->isIn("ready"); }));
        ui([this] { control->start(); });
        ASSERT_TRUE(settle([&] { return state() == "CUICSewControl_selectPattern"; }));
    }
    void stopControl()
    {
        if (control != nullptr)
        {
            ui([this] { control->deInitialize(UICI::CUIConfirmation::create(nullptr)); });
            settle([&] { return control->isIn("uninitialized"); });
            ui([this] { control->terminate(); });
            settle([] { return false; }, 5);
            control = nullptr;
        }
        if (m_controller.isRegistered() && MSBI::IMsgBusMGR::findMsgBus() != nullptr)
            m_controller.unregisterFromMsgBus();
        m_ui.reset();
    }
    // The machine ended and started again on the same data folder.
    void restart()
    {
        stopControl();
        t52process::terminateMachine();
        m_started = false;
        ASSERT_NO_FATAL_FAILURE(t52process::bootMachine(m_started));
        startControl();
    }

    void ui(std::function<void()> fn)
    {
        m_ui->run(std::move(fn));
        OXF::waitAllIdle();
    }
    // Steps the clock until the condition (read on the window thread) holds; false when it
    // did not within the ticks.
    bool settle(const std::function<bool()>& condition, int ticks = 300)
    {
        for (int tick = 0; tick < ticks; ++tick)
        {
            bool done = false;
            ui([&] { done = condition(); });
            if (done)
                return true;
            OXF::stepTicks(1);
        }
        return false;
    }
    std::string state() const { return control->getCurrentStateName(); }
    // Clicks the named item of the listing; false when the listing does not show it.
    bool click(UICUtil::CUIStorageDeviceCatalog* catalog, const std::string& name)
    {
        int index = -1;
        if (!settle([&] { return (index = catalog->indexOfName(name)) >= 0; }))
            return false;
        ui([&] { catalog->setValue(static_cast<float>(index)); });
        return true;
    }
    int patterns() const
    {
        return static_cast<int>(control->getStitchSnapshotCombination()->getMaximum()) + 1;
    }
    // Published from the window thread, as the sewing controller would from its own.
    void publish(int id, bool value)
    {
        ui([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
        });
    }

    Control* control = nullptr;
    CStandInController m_controller;

private:
    std::unique_ptr<MSGITest::CThreadRunner> m_ui;
};

TEST_F(SewingControlRoad, ATouchedStitchLoadsAndASavedSlotKeepsIt)
{
    // Single mode: the second stitch of Practical is the new combination.
    ui([&] { control->openStitchCategory(Control::ePractical, PARI::CParameterPtr(), false); });
    ASSERT_TRUE(click(control->getCatalogStitches(), "2.xml"));
    ASSERT_TRUE(settle([&] { return patterns() == 1; }));
    uint16_t second = 0;
    ui([&] {
        ASSERT_FALSE(control->getCurrentEntry().isNull());
        EXPECT_EQ(control->getCurrentEntry()->getName(), "2.xml");
        second = PLA::CArchiveBasedDevice::objectIdOf(*control->getCurrentEntry());
    });
    EXPECT_EQ(m_controller.take(), Lines{"LoadNew " + std::to_string(second)});

    // Combination mode: the first stitch goes in after the current pattern, index 0 as the
    // controller published it, and the preview grows to two patterns.
    publish(PARI::SEW_MODE_IS_COMBINATION, true);
    ASSERT_TRUE(settle([&] { return state() == "CUICSewControl_selectOrRemovePattern"; }));
    ui([&] { EXPECT_EQ(control->getStitchSnapshotCombination()->getValue(), 0.0F); });
    ASSERT_TRUE(click(control->getCatalogStitches(), "1.xml"));
    ASSERT_TRUE(settle([&] { return patterns() == 2; }));
    ASSERT_TRUE(settle([&] { return state() == "CUICSewControl_selectOrRemovePattern"; }));
    uint16_t first = 0;
    ui([&] {
        UICUtil::CUIStorageDeviceCatalog* stitches = control->getCatalogStitches();
        const auto node = stitches->getNodeAt(stitches->indexOfName("1.xml"));
        const auto* entry = dynamic_cast<const PCC::CCatalogEntry*>(node.get());
        ASSERT_NE(entry, nullptr);
        first = PLA::CArchiveBasedDevice::objectIdOf(*entry);
        EXPECT_EQ(control->getStitchSnapshotCombination()->getValue(), 1.0F);
    });
    EXPECT_EQ(m_controller.take(), Lines{"Insert " + std::to_string(first) + " after 0"});

    // Overwriting slot 1.xml of MyCombination: asked with its picture, written with a new one.
    Lines boxes;
    ui([&] { UICUtil::IUIWinMsgBox::setFactory(new CConsentingBoxes(boxes)); });
    ui([&] { control->modeOverwriteCombination(); });
    ASSERT_TRUE(settle([&] { return state() == "CUICSewControl_overwriteCombination"; }));
    ASSERT_TRUE(click(control->getCatalogMyCombination(), "1.xml"));
    ASSERT_TRUE(settle([&] { return state() == "CUICSewControl_selectOrRemovePattern"; }));
    EXPECT_EQ(boxes, Lines{"7 1.xml"});
    EXPECT_EQ(m_controller.take(), Lines{"Save ok"});
    ui([&] {
        UICUtil::CUIStorageDeviceCatalog* slots = control->getCatalogMyCombination();
        const auto node = slots->getNodeAt(slots->indexOfName("1.xml"));
        ASSERT_FALSE(node.isNull());
        EXPECT_EQ(pictureSize(node->getProperty(PARI::TAV_THUMBNAIL)), "240x26");
    });

    // The combination saved: the zigzag, the straight stitch inserted after it.
    const Lines saved = {"Zigzag", "Straight stitch"};
    EXPECT_EQ(m_controller.titles(), saved);

    // Loading the slot again sends back the combination saved, in this run and after a
    // restart: the user's save wins over the slot's factory combination ("A", "Connecting
    // stitch", "Securing stitches"), which a fresh machine has not loaded yet.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run == 0 ? "this run" : "after a restart");
        if (run == 1)
        {
            ASSERT_NO_FATAL_FAILURE(restart());
            publish(PARI::SEW_MODE_IS_COMBINATION, true);
            ASSERT_TRUE(settle([&] { return state() == "CUICSewControl_selectOrRemovePattern"; }));
        }
        ui([&] { control->modeLoadNewCombination(); });
        ASSERT_TRUE(settle([&] { return state() == "CUICSewControl_loadNewCombination"; }));
        ASSERT_TRUE(click(control->getCatalogMyCombination(), "1.xml"));
        ASSERT_TRUE(settle([&] { return m_controller.count() > 0; }));
        ASSERT_TRUE(settle([&] { return state() == "CUICSewControl_selectOrRemovePattern"; }));
        const Lines lines = m_controller.take();
        ASSERT_EQ(lines.size(), 1U) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines[0].rfind("LoadNew ", 0), 0U) << lines[0];
        EXPECT_EQ(m_controller.titles(), saved);
        ASSERT_TRUE(settle([&] { return patterns() == 2; }));
    }
}

} // namespace
