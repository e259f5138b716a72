// What the embroidery control's tests share: the control on the test's window thread beside the
// combined design, the hoop model and the embroidery module stand-in (ebytest::
// CCombinedDesignFixture), made as the sub-application makes it, with the events its statechart
// takes recorded by name, boxes answered by a fake factory, the embroidery controller's senders,
// a parameter publisher and a recorder of the parameter service's requests; files (the
// embroidery snapshot a stitch-out saves) go to a data folder of the test's own.
#pragma once

#include "ui_embroidery/UICEby/CUICEbyControl.h"
#include "ui_embroidery/tests/EbyDesignTestSupport.h"
#include "ui_embroidery/tests/EbyEepromSupport.h"

#include "embroidery/EMCI/CMsgEMCEbyStitchingStarted.h"
#include "embroidery/EMCI/CMsgEMCEbyStitchingStatus.h"
#include "embroidery/EMCI/CMsgEMCEbyStitchingStopped.h"
#include "embroidery/UEPI/IUepStopWorkCB.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/tests/PCCTestTools.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/MSBI/CMsgAllowChangeRunMode.h"
#include "runtime/MSBI/CMsgEbyLoadStitchData.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CMsgUIMessageBox.h"
#include "runtime/MSBI/IMsg.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "ui_embroidery/UICEby/UICEbyEvents.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"
#include "ui_utilities/tests/UICUtilCatalogTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ebytest
{

// The events the tests look for, by name; a few with their payload.
inline std::string describe(const OMEvent& event)
{
    // Only the ids listed here get a text. Any other event falls to the default and yields an
    // empty string, which the fixture's observer drops, so an event missing from this switch never
    // shows up in a test's list.
    switch (event.getId())
    {
    case UICEby::evUICEbyStitchingStarted::Id:
        return "StitchingStarted";
    case UICEby::evUICEbyStitchingStatus::Id:
    {
        // The id matched by the case is what makes this downcast valid; every payload cast in this
        // function relies on its own case in the same way.
        const auto& status = static_cast<const UICEby::evUICEbyStitchingStatus&>(event);
        return "StitchingStatus " + std::to_string(status.stitchIndex) + " " +
               std::to_string(status.stopLayerIndex) + " " + std::to_string(status.positionX) +
               " " + std::to_string(status.positionY) + " " +
               std::to_string(status.remainingLayerTime) + " " +
               std::to_string(status.remainingTotalTime);
    }
    case UICEby::evUICEbyStitchingStoppedDesignFinished::Id:
        return "DesignFinished";
    case UICEby::evUICEbyStitchingStoppedLayerFinished::Id:
        return "LayerFinished";
    case UICEby::evUICEbyStitchingStoppedBeginSecured::Id:
        return "BeginSecured";
    case UICEby::evUICEbyStitchingStoppedByUser::Id:
        return "StoppedByUser";
    case UICEby::evUICEbyThreadBreakage::Id:
        return "ThreadBreakage";
    case UICEby::evUICEbyStitchingStoppedNextStitchOutOfHoop::Id:
        return "NextStitchOutOfHoop";
    case UICEby::evUICEbyDesignChanged::Id:
        return "DesignChanged";
    case UICEby::evUICEbyStopLayerSelected::Id:
    {
        const auto& layer = static_cast<const UICEby::evUICEbyStopLayerSelected&>(event);
        // The layer left comes first, then the layer entered.
        return "StopLayerSelected " + std::to_string(layer.previousStopLayer) + " " +
               std::to_string(layer.newStopLayer);
    }
    case UICEby::evUICEbyLoadDesign::Id:
        return "LoadDesign";
    case UICEby::evUICEbySelectCatalogEntry::Id:
        // The entry's name is read through the event, so the event must carry an entry.
        return "SelectCatalogEntry " +
               static_cast<const UICEby::evUICEbySelectCatalogEntry&>(event).entry->getName();
    case UICEby::evUICEbyAddBastingStitches::Id:
        return static_cast<const UICEby::evUICEbyAddBastingStitches&>(event).alongHoop
                   ? "AddBasting hoop"
                   : "AddBasting design";
    case UICEby::evUICEbyRemoveBastingStitches::Id:
        return "RemoveBasting";
    case UICEby::evUICEbyResequenceColorLayers::Id:
        return static_cast<const UICEby::evUICEbyResequenceColorLayers&>(event).resequence
                   ? "Resequence on"
                   : "Resequence off";
    case UICEby::evUICEbyOK::Id:
        return "OK";
    case UICEby::evUICEbyEscape::Id:
        return "Escape";
    default:
        return "";
    }
}

// Answers every box as told and notes type and text.
class CFakeBoxes : public UICUtil::IUIWinMsgBox::IFactory
{
public:
    // No box is opened: the call records what was asked and returns the answer at once, so the
    // caller carries on without waiting for a user. The last argument is not written, so the
    // caller gets no box object through it.
    int create(int boxType, const char* text, const PARI::CParameterHandle&,
               UICUtil::IUIWinMsgBox**) override
    {
        // Type and text are joined by a space: type 2 with the text "Save?" is kept as "2 Save?".
        // The text must not be null, as it is appended to a string.
        shown.push_back(std::to_string(boxType) + " " + text);
        return answer;
    }
    // Applies to each later box until a test sets another value, so set it before the action that
    // brings up the box.
    int answer = UICUtil::IUIWinMsgBox::kConfirmed;
    std::vector<std::string> shown;
};

// The parameter service's side: change requests of the two option parameters and the requests
// to save the settings, in order; on the window thread.
class CParameterRequests
    : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
      public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver
{
public:
    // Change requests are subscribed per parameter id. A test that expects requests for a further
    // parameter needs its id added here.
    CParameterRequests()
    {
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
            PARI::EBY_RESEQUENCE_COLOR_LAYERS, true);
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
            PARI::EBY_INSERT_BASTING_STITCHES, true);
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
            PARI::EBY_MONOCHROME_STITCHING_IS_ACTIVATED, true);
    }
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver::receive;
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        std::string value;
        message.getParameter()->getValue(PARI::TEMP, true)->toText(value);
        // Trailing white space is cut so that tests can compare the bare value: "1 " becomes "1".
        // The empty check must come first because back() needs a character, and the cast is needed
        // because isspace is undefined for negative char values.
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
            value.pop_back();
        add("change " + std::to_string(message.getParameter()->getId()) + " " + value);
    }
    // Goes into the same list as the changes, so a test can check that a save came after the
    // change it belongs to.
    void receive(const PARI::CMsgPARSaveParameterSettings&) override { add("save"); }
    // Hands over what has gathered since the last call and leaves the list empty, so each check
    // sees only the requests of its own step.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }

private:
    void add(const std::string& request)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
    }
    // Guards m_requests, which receive() fills on the window thread while a test may take the list
    // from its own thread.
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

// Counts the calls of a recalculation's stop handle.
struct SStopHandle : UEPI::IUepStopWorkCB
{
    void stopWork() override { ++stops; }
    int stops = 0;
};

// The bus messages of the user interface to the machine (mode changes, run-mode permission, the
// message box), by name, in the order the bus delivers them; the embroidery module's requests
// are the module stand-in's.
class CBusRecorder : public MSBI::CMsgHandler
{
public:
    // The subscription is set before the handler joins the bus, so it is complete when the first
    // message can arrive.
    CBusRecorder()
    {
        setSubscription(ALL_MESSAGES, true);
        registerAtMsgBus(1);
    }
    // Leaves the bus here, while the mutex and the list still exist; the base destructor runs only
    // after they are gone.
    ~CBusRecorder() override { unregisterFromMsgBus(); }
    const char* getName() const override { return "EbyBusRecorder"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        std::string name = message.getName();
        // With start position 0, rfind can match only at the front, so this tests for a prefix: a
        // name beginning with "MsgEby" is skipped, one that merely contains it is kept.
        if (name.rfind("MsgEby", 0) == 0)
            return;
        // The cast gives null for other message types, whose name then stays as it is.
        if (auto* allow = dynamic_cast<MSBI::CMsgAllowChangeRunMode*>(&message))
            name += allow->isAllowed() ? " true" : " false";
        if (auto* box = dynamic_cast<MSBI::CMsgUIMessageBox*>(&message))
            name += " " + box->getText() + " | " + box->getSecondText();
        // Taken only once the text is complete, so the lock covers just the append.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_names.push_back(name);
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_names, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_names;
};

// The pages the control showed, in order.
class CPages : public UIF::CUIFModelCB
{
public:
    // The downcast requires that this observer is added to value models only, such as the
    // control's selector model. The value is a float; the cast to int cuts off a fraction.
    void modelChanged(UIF::CUIFModel* model) override
    {
        pages.push_back(static_cast<int>(static_cast<UIF::CUIFValueModel*>(model)->getValue()));
    }
    // Works without a lock, so call it where no page change can run at the same time.
    std::vector<int> take() { return std::exchange(pages, {}); }
    std::vector<int> pages;
};

// A test acts through initialize, onControl or publish, which run on the window thread and return
// once all threads are idle, and then checks states with in() and recorded events with
// takeEvents().
class CControlFixture : public CCombinedDesignFixture
{
protected:
    using Control = UICEby::CUICEbyControl;
    void SetUp() override
    {
        // Comes first because the control made below is given the base fixture's design and hoop.
        CCombinedDesignFixture::SetUp();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        OSSWin32::COSServiceMGR::installDefault();
        // The test keeps a plain pointer to set and inspect words; it is valid until TearDown
        // deletes the instance. The box factory below is handled alike.
        eeprom = new CMemoryEeprom();
        FSAI::IEepromDevice::setInstance(eeprom);
        boxes = new CFakeBoxes();
        UICUtil::IUIWinMsgBox::setFactory(boxes);
        onUIThread([this] {
            control = new Control(design, hoop);
            // A failing ASSERT leaves only this lambda, so the senders and recorders below then
            // stay null while TearDown still runs.
            ASSERT_TRUE(control->createThings());
            ASSERT_TRUE(control->setThread(uiThread()));
            // Filled without a lock, since the list belongs to the window thread.
            control->setEventObserver([this](const OMEvent& event) {
                const std::string text = describe(event);
                if (!text.empty())
                    events.push_back(text);
            });
            stitching = std::make_unique<Stitching>();
            parameters =
                std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
            requests = std::make_unique<CParameterRequests>();
        });
    }
    void TearDown() override
    {
        // Everything made on the window thread is released there too. The control deletes itself
        // when terminated, so its pointer is only cleared; it is null if SetUp did not get as far
        // as making it.
        onUIThread([this] {
            if (control != nullptr)
                control->terminate();
            control = nullptr;
            stitching.reset();
            parameters.reset();
            requests.reset();
            catalog = nullptr;
        });
        // Work still queued may use the box factory or the EEPROM, so it must finish before they
        // are deleted.
        OXF::waitAllIdle();
        // This is a static setting of the control; without the reset, a test that forbids
        // calibration would affect the tests after it.
        Control::setCalibrateAllowed(true);
        UICUtil::IUIWinMsgBox::deleteFactory();
        FSAI::IEepromDevice::deleteInstance();
        CCombinedDesignFixture::TearDown();
        FSAI::IAbstractFactory::deleteInstance();
    }

    // The sub-application's initialisation (and start), as its container hands them on.
    void initialize(bool andStart = false)
    {
        onUIThread([this, andStart] {
            control->initialize(
                UICI::CUIConfirmation::create(static_cast<UICI::IUIConfirmationCB*>(nullptr)));
            // Runs in the same piece of work as initialize(), so events that initialize() posts to
            // this thread are handled only after start().
            if (andStart)
                control->start();
        });
        OXF::waitAllIdle();
    }
    // fn may capture locals by reference, as in() does, since it has run by the time this returns.
    // Events it posts are handled by then as well.
    void onControl(const std::function<void(Control&)>& fn)
    {
        onUIThread([&] { fn(*control); });
        OXF::waitAllIdle();
    }
    bool in(const std::string& state)
    {
        bool active = false;
        onControl([&](Control& c) { active = c.isInState(state); });
        return active;
    }
    // Does not wait for idle itself: an event still queued is missed unless a helper that waits
    // was called before.
    std::vector<std::string> takeEvents()
    {
        std::vector<std::string> taken;
        onUIThread([&] { taken = std::exchange(events, {}); });
        return taken;
    }
    void publish(int id, PARI::CVariant* value)
    {
        onUIThread([&] { parameters->send(PARI::CParameterPtr(new PARI::CParameter(id, value))); });
        OXF::waitAllIdle();
    }

    // The embroidery controller's senders, on the window thread.
    struct Stitching
    {
        EMCI::CMsgEMCEbyStitchingStarted::CMsgEMCEbyStitchingStartedSender started;
        EMCI::CMsgEMCEbyStitchingStatus::CMsgEMCEbyStitchingStatusSender status;
        EMCI::CMsgEMCEbyStitchingStopped::CMsgEMCEbyStitchingStoppedSender stopped;
    };

    // As a member it exists before SetUp and until after TearDown, so files can still be written
    // while the control terminates.
    WinTestFolder folder;
    Control* control = nullptr;
    CMemoryEeprom* eeprom = nullptr;
    CFakeBoxes* boxes = nullptr;
    std::vector<std::string> events; // the window thread's
    std::unique_ptr<Stitching> stitching;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> parameters;
    std::unique_ptr<CParameterRequests> requests;
    UIF::TUIFRef<UICUtil::CUIStorageDeviceCatalog> catalog;
};

} // namespace ebytest
