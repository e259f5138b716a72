#include "ui_embroidery/UICEby/CUICEbyControl.h"

#include "embroidery/EMCI/CMsgEMCEbyStitchingStarted.h"
#include "embroidery/EMCI/CMsgEMCEbyStitchingStatus.h"
#include "embroidery/EMCI/CMsgEMCEbyStitchingStopped.h"
#include "embroidery/UEPI/IUepMGR.h"
#include "embroidery/UEPI/IUepStopWorkCB.h"
#include "persistence/FSAI/IEepromDevice.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSBI/CMsgEbyLoadStitchData.h"
#include "runtime/MSBI/CMsgEbyMoveHoopToExchangePos.h"
#include "runtime/MSBI/IMsg.h"
#include "runtime/MSBI/IMsgBus.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_embroidery/UICEby/UICEbyEvents.h"
#include "ui_embroidery/UICEby/UICEbyModuleBus.h"
#include "ui_embroidery/UICEby/UICEbyTraceZone.h"
#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace UICEby
{

namespace
{
bool s_calibrateAllowed = true;
bool s_calibrateAllowedMade = false;

// The page the frame shows before the statechart chose one.
constexpr int kNoPage = 0;
// The catalog property that numbers the design entries.
constexpr int kNodeIndexProperty = PARI::TAV_CATALOG_NODE_INDEX;
// The folder of the user's own designs, listed newest first.
constexpr const char* kMyDesignFolder = "MyDesign";

// The timeouts of the waiting states.
enum ETimeout : uint16_t
{
    eTimeoutReadyToStart = 1,
    eTimeoutStitchOutNoHoop,
    eTimeoutDetectingHoop,
    eTimeoutSaving,
    eTimeoutNoHoop,
    eTimeoutDetectHoop
};

// One row of the control's state hierarchy. A parent always comes before its children.
struct SStateRow
{
    const char* name;
    bool orState;
    const char* parent;
    const char* defaultState; // null: the first sub-state, or chosen on entry
    bool history;
};

// clang-format off
const SStateRow kStates[] = {
    {"EbyControl",                             true,  "ROOT",               "uninitialized",        false},
    {"uninitialized",                          false, "EbyControl",         nullptr,                false},
    {"initialized",                            true,  "EbyControl",         "waitingForStart",      false},
    {"waitingForStart",                        false, "initialized",        nullptr,                false},
    {"EBYActivated",                           true,  "initialized",        "createDesign",         false},
    {"stitchOut",                              true,  "EBYActivated",       "detectingHoop",        false},
    {"stitchOut_recalculateStitches",          false, "stitchOut",          nullptr,                false},
    {"readyToStitch",                          true,  "stitchOut",          "stitchIdle",           false},
    {"readyToStitch_threadTension",            false, "readyToStitch",      nullptr,                false},
    {"threadingPosition",                      false, "readyToStitch",      nullptr,                false},
    {"stitchRunning",                          true,  "readyToStitch",      "running",              false},
    {"threadTension",                          false, "stitchRunning",      nullptr,                false},
    {"running",                                false, "stitchRunning",      nullptr,                false},
    {"stitchIdle",                             true,  "readyToStitch",      "stitchStopped",        true},
    {"stitchStopped",                          false, "stitchIdle",         nullptr,                false},
    {"skippingStitches",                       false, "stitchIdle",         nullptr,                false},
    {"readyToStart",                           false, "stitchIdle",         nullptr,                false},
    {"nextStitchOutOfHoop",                    false, "stitchIdle",         nullptr,                false},
    {"layerFinished",                          false, "stitchIdle",         nullptr,                false},
    {"beginSecured",                           false, "stitchIdle",         nullptr,                false},
    {"endlessEmbroidery",                      true,  "readyToStitch",      "borderEbyMoveFabric",  false},
    {"borderEbyRefStart",                      false, "endlessEmbroidery",  nullptr,                false},
    {"borderEbyMoveFabric",                    false, "endlessEmbroidery",  nullptr,                false},
    {"designFinished",                         false, "readyToStitch",      nullptr,                false},
    {"stitchOut_noHoopAttached",               false, "stitchOut",          nullptr,                false},
    {"detectingHoop",                          false, "stitchOut",          nullptr,                false},
    {"stitchOut_checkDesignFitsIntoHoop",      false, "stitchOut",          nullptr,                false},
    {"createDesign",                           true,  "EBYActivated",       "selectDesign",         false},
    {"stitchSettings",                         true,  "createDesign",       "change",               false},
    {"change",                                 false, "stitchSettings",     nullptr,                false},
    {"apply",                                  false, "stitchSettings",     nullptr,                false},
    {"selectDesign",                           true,  "createDesign",       "newDesign",            true},
    {"newDesign",                              true,  "selectDesign",       "newDesign_select",     true},
    {"newDesign_select",                       false, "newDesign",          nullptr,                false},
    {"newDesign_findByNumber",                 false, "newDesign",          nullptr,                false},
    {"addDesign",                              true,  "selectDesign",       "select",               true},
    {"select",                                 false, "addDesign",          nullptr,                false},
    {"findByNumber",                           false, "addDesign",          nullptr,                false},
    {"saveDeleteDesign",                       true,  "createDesign",       "recalculateStitches",  false},
    {"saving",                                 false, "saveDeleteDesign",   nullptr,                false},
    {"saveDesign",                             false, "saveDeleteDesign",   nullptr,                false},
    {"recalculateStitches",                    false, "saveDeleteDesign",   nullptr,                false},
    {"deleteDesign",                           false, "saveDeleteDesign",   nullptr,                false},
    {"endlessEbyFillHoop",                     true,  "createDesign",       "endlessPrepare",       false},
    {"endlessEbyFillHoop_recalculateStitches", false, "endlessEbyFillHoop", nullptr,                false},
    {"endlessPrepare",                         false, "endlessEbyFillHoop", nullptr,                false},
    {"editDesign",                             false, "createDesign",       nullptr,                false},
    {"createDesign_deleteDesign",              false, "createDesign",       nullptr,                false},
    {"checkDesignOutline",                     true,  "createDesign",       "detectHoop",           false},
    {"noHoopAttached",                         false, "checkDesignOutline", nullptr,                false},
    {"detectHoop",                             false, "checkDesignOutline", nullptr,                false},
    {"checkDesignPositions",                   false, "checkDesignOutline", nullptr,                false},
    {"checkDesignFitsIntoHoop",                false, "checkDesignOutline", nullptr,                false},
    {"changeThreadBrand",                      false, "createDesign",       nullptr,                false},
};

// The page each state shows on entry; the pages that depend on what happens in a state (a design
// that does not fit, a recalculation, a design being loaded) are set by the state's own work.
const struct { const char* state; int page; } kEntryPages[] = {
    {"newDesign_select", 0}, {"select", 0},
    {"newDesign_findByNumber", 1}, {"findByNumber", 1},
    {"saveDesign", 2}, {"saving", 3}, {"createDesign_deleteDesign", 4}, {"deleteDesign", 5},
    {"editDesign", 6}, {"stitchStopped", 7}, {"running", 8},
    {"stitchOut_noHoopAttached", 9}, {"noHoopAttached", 9},
    {"detectingHoop", 10}, {"detectHoop", 10},
    {"readyToStart", 11}, {"checkDesignPositions", 12}, {"layerFinished", 13},
    {"beginSecured", 14}, {"designFinished", 15}, {"nextStitchOutOfHoop", 16},
    {"readyToStitch_threadTension", 18}, {"threadTension", 18}, {"threadingPosition", 19},
    {"changeThreadBrand", 22}, {"skippingStitches", 23}, {"change", 24},
    {"borderEbyMoveFabric", 25}, {"borderEbyRefStart", 26}, {"endlessPrepare", 27},
};

// The waiting states: each arms its timeout on entry and goes to the target when it expires.
const struct { const char* state; uint16_t id; uint32_t ms; const char* target; } kTimeouts[] = {
    {"readyToStart",             eTimeoutReadyToStart,    CUICEbyControl::kReadyToStartMs,     "stitchStopped"},
    {"stitchOut_noHoopAttached", eTimeoutStitchOutNoHoop, CUICEbyControl::kStitchOutNoHoopMs,  "editDesign"},
    {"detectingHoop",            eTimeoutDetectingHoop,   CUICEbyControl::kDetectingHoopMs,    "stitchOut_noHoopAttached"},
    {"saving",                   eTimeoutSaving,          CUICEbyControl::kSavingMs,           "saveDesign"},
    {"noHoopAttached",           eTimeoutNoHoop,          CUICEbyControl::kNoHoopMs,           "editDesign"},
    {"detectHoop",               eTimeoutDetectHoop,      CUICEbyControl::kDetectHoopMs,       "noHoopAttached"},
};
// clang-format on

// The effective value of the last published parameter, none when nothing was published or it
// holds no value.
const PARI::CVariant* lastValue(int id, PARI::CParameterPtr& holder)
{
    holder = PARI::CMsgPARParameterChanged::getLastParameter(id);
    if (!PARI::CParameter::hasValue(holder, PARI::TEMP, true) ||
        holder->isUndefined(PARI::TEMP, true))
        return nullptr;
    return holder->getValue(PARI::TEMP, true);
}

std::optional<int32_t> asNumber(const PARI::CVariant* value)
{
    if (value == nullptr)
        return std::nullopt;
    if (value->isBool())
        return value->getBool() ? 1 : 0;
    if (value->isLong())
        return value->getLong();
    if (value->isFloat())
        return static_cast<int32_t>(value->getFloat());
    return std::nullopt;
}

std::optional<int32_t> lastNumber(int id)
{
    PARI::CParameterPtr holder;
    return asNumber(lastValue(id, holder));
}

std::optional<int32_t> numberOf(const PARI::CParameterPtr& parameter)
{
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true) ||
        parameter->isUndefined(PARI::TEMP, true))
        return std::nullopt;
    return asNumber(parameter->getValue(PARI::TEMP, true));
}
} // namespace

// The statechart's states, built from the table above below the framework's root, with the
// top-level transitions, the pages, the timeouts and the calibration switch.
class CUICEbyControl::CStatechart : public OMReactive
{
public:
    explicit CStatechart(CUICEbyControl& control) : m_control(control)
    {
        // The control owns the statechart: the framework must not delete it when it ends.
        setShouldDelete(false);
        m_states["ROOT"] = &root();
        for (const SStateRow& row : kStates)
        {
            auto* parent = static_cast<OMOrState*>(m_states.at(row.parent));
            OMState* state = nullptr;
            if (row.orState)
            {
                OMOrState& orState = parent->orState(row.name);
                if (row.history)
                    orState.setHistory();
                state = &orState;
            }
            else
            {
                state = &parent->leaf(row.name);
            }
            m_states[row.name] = state;
        }
        for (const SStateRow& row : kStates)
        {
            if (row.defaultState != nullptr)
                static_cast<OMOrState*>(m_states.at(row.name))
                    ->setDefault(*m_states.at(row.defaultState));
        }
        for (const auto& entry : kEntryPages)
        {
            const int page = entry.page;
            addEntry(state(entry.state), [&control, page] { control.setPage(page); });
        }
        for (const auto& entry : kTimeouts)
            m_states.at(entry.state)->timeout(entry.id, entry.ms, state(entry.target));
        buildTransitions();
        // A state has one entry and one exit action: each runs the state's actions in order.
        for (auto& [state, actions] : m_entries)
            state->onEntry([&list = actions] {
                for (const auto& action : list)
                    action();
            });
        for (auto& [state, actions] : m_exits)
            state->onExit([&list = actions] {
                for (const auto& action : list)
                    action();
            });
    }
    ~CStatechart() override = default;

    void enter(const std::string& name) { transitionTo(state(name)); }

    const OMState* find(const std::string& name) const
    {
        auto found = m_states.find(name);
        return found == m_states.end() ? nullptr : found->second;
    }

    std::function<void(const OMEvent&)> observer;

protected:
    bool takeEvent(OMEvent& event) override
    {
        if (observer)
            observer(event);
        return OMReactive::takeEvent(event);
    }

private:
    OMState& state(const std::string& name) { return *m_states.at(name); }

    void buildTransitions()
    {
        CUICEbyControl& control = m_control;
        state("EbyControl").on<evUICEbyTerminate>([this] { terminate(); });
        state("uninitialized")
            .on<evUICEbyInitialize>(state("initialized"), [&control](evUICEbyInitialize& event) {
                control.initializeControl(event.confirmation);
            });
        state("initialized")
            .on<evUICEbyDispatchMsg>([&control](evUICEbyDispatchMsg& event) {
                if (!event.message.isNull())
                    event.message->dispatch(control);
            })
            .on<evUICEbyDeInitialize>(state("uninitialized"),
                                      [&control](evUICEbyDeInitialize& event) {
                                          control.deInitializeControl(event.confirmation);
                                      });
        state("waitingForStart").on<evUICEbyStart>(state("EBYActivated"), [&control] {
            if (UICI::CUIThingContainer* children = control.findContainer())
                children->start();
        });
        // No calibration while a design is stitched out.
        addEntry(state("stitchOut"), [] { CUICEbyControl::setCalibrateAllowed(false); });
        addEntry(state("createDesign"), [] { CUICEbyControl::setCalibrateAllowed(true); });
        // The hoop follows the design before the editing page shows.
        addEntry(
            state("editDesign"), [&control] { control.moveHoopToDesign(); }, true);
    }

    // Adds an action to the state's entry (first: before those added so far) or exit.
    void addEntry(OMState& s, std::function<void()> action, bool first = false)
    {
        auto& list = m_entries[&s];
        list.insert(first ? list.begin() : list.end(), std::move(action));
    }
    void addExit(OMState& s, std::function<void()> action)
    {
        m_exits[&s].push_back(std::move(action));
    }

    CUICEbyControl& m_control;
    std::map<std::string, OMState*> m_states;
    std::map<OMState*, std::vector<std::function<void()>>> m_entries;
    std::map<OMState*, std::vector<std::function<void()>>> m_exits;
};

// The control's receivers of the embroidery controller's stitching messages and of the
// move-hoop-while-editing parameter; made on the window thread, so they deliver there.
class CUICEbyControl::CReceivers
    : public EMCI::CMsgEMCEbyStitchingStarted::CMsgEMCEbyStitchingStartedReceiver,
      public EMCI::CMsgEMCEbyStitchingStopped::CMsgEMCEbyStitchingStoppedReceiver,
      public EMCI::CMsgEMCEbyStitchingStatus::CMsgEMCEbyStitchingStatusReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    explicit CReceivers(CUICEbyControl& control) : m_control(control) {}

    using EMCI::CMsgEMCEbyStitchingStarted::CMsgEMCEbyStitchingStartedReceiver::receive;
    using EMCI::CMsgEMCEbyStitchingStatus::CMsgEMCEbyStitchingStatusReceiver::receive;
    using EMCI::CMsgEMCEbyStitchingStopped::CMsgEMCEbyStitchingStoppedReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;

    void receive(const EMCI::CMsgEMCEbyStitchingStarted&) override
    {
        m_control.onStitchingStarted();
    }
    void receive(const EMCI::CMsgEMCEbyStitchingStopped& message) override
    {
        m_control.onStitchingStopped(message.getStopReason());
    }
    void receive(const EMCI::CMsgEMCEbyStitchingStatus& message) override
    {
        m_control.onStitchingStatus(static_cast<int>(message.getStitchIndex()),
                                    static_cast<int>(message.getStopLayerIndex()),
                                    message.getPositionX(), message.getPositionY(),
                                    message.getRemainingLayerTime(),
                                    message.getRemainingTotalTime());
    }
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        if (!message.getParameter().isNull() &&
            message.getParameter()->getId() == PARI::EBY_MOVE_HOOP_WHILE_EDITING)
            m_control.onMoveHoopWhileEditingChanged(message.getParameter());
    }

private:
    CUICEbyControl& m_control;
};

// ---------------------------------------------------------------------------------------------
// Models

CUICEbyControl::CModelCalibrateAllowed* CUICEbyControl::CModelCalibrateAllowed::getInstance()
{
    static CModelCalibrateAllowed instance;
    s_calibrateAllowedMade = true;
    return &instance;
}

bool CUICEbyControl::CModelCalibrateAllowed::isEnabled()
{
    return s_calibrateAllowed;
}

CUICEbyControl::CSelectDesignByNumberCB::CSelectDesignByNumberCB(CUICEbyControl* control)
    : m_control(control)
{
    TCSI_ASSERT(control != nullptr);
}

void CUICEbyControl::CSelectDesignByNumberCB::onNumberChanged(float number)
{
    m_control->selectDesignByNumber(static_cast<int>(number), false);
}

void CUICEbyControl::CSelectDesignByNumberCB::onNumberFinished(float number)
{
    m_control->selectDesignByNumber(static_cast<int>(number), true);
}

CUICEbyControl::CModelCounter::CModelCounter(CUICEbyControl* control) : m_control(control)
{
    TCSI_ASSERT(control != nullptr);
}

UIF::IUIFTextProvider* CUICEbyControl::CModelCounter::getTextProvider()
{
    if (!m_provider)
        m_provider = new UIF::CUIFSimpleTextProvider(m_text, false);
    return m_provider.get();
}

void CUICEbyControl::CModelCounter::update()
{
    buildText(m_text, sizeof m_text);
    notifyObservers();
}

float CUICEbyControl::CModelSkipStitches::getValue()
{
    return static_cast<float>(m_control->getSkipCount());
}

void CUICEbyControl::CModelSkipStitches::setValue(float value)
{
    m_control->postSkipStitches(static_cast<int>(value));
}

void CUICEbyControl::CModelSkipStitches::buildText(char* text, size_t size)
{
    std::snprintf(text, size, "%d", static_cast<int>(getValue()));
}

float CUICEbyControl::CModelTotalRemainingStitches::getMaximum()
{
    CUICEbyCombinedDesign* design = m_control->getCombinedDesign();
    return design != nullptr ? static_cast<float>(design->getStitchCount(nullptr)) : 0.0f;
}

float CUICEbyControl::CModelTotalRemainingStitches::getValue()
{
    return getMaximum() - static_cast<float>(m_control->getCurrentStitchIndex());
}

void CUICEbyControl::CModelTotalRemainingStitches::buildText(char* text, size_t size)
{
    std::snprintf(text, size, "%d/%d", m_control->getCurrentStitchIndex() + 1,
                  static_cast<int>(getMaximum()));
}

// The stop layer that holds the current stitch, its first node and its node count.
CUICEbyControl::CModelLayerRemainingStitches::SLayer
CUICEbyControl::CModelLayerRemainingStitches::currentLayer()
{
    SLayer layer;
    CUICEbyCombinedDesign* design = m_control->getCombinedDesign();
    if (design == nullptr)
        return layer;
    const int index = design->getStopLayerOfStitch(m_control->getCurrentStitchIndex());
    for (int i = 0; i < index; ++i)
        layer.first += design->getStopLayerStitchCount(i);
    layer.count = design->getStopLayerStitchCount(index);
    return layer;
}

float CUICEbyControl::CModelLayerRemainingStitches::getMaximum()
{
    return static_cast<float>(currentLayer().count);
}

float CUICEbyControl::CModelLayerRemainingStitches::getValue()
{
    const SLayer layer = currentLayer();
    return static_cast<float>(layer.count - (m_control->getCurrentStitchIndex() - layer.first));
}

void CUICEbyControl::CModelLayerRemainingStitches::buildText(char* text, size_t size)
{
    const SLayer layer = currentLayer();
    std::snprintf(text, size, "%d/%d", m_control->getCurrentStitchIndex() - layer.first + 1,
                  layer.count);
}

void CUICEbyControl::CModelLayerRemainingStitches::prepareDraw(UIF::CUIFWidget* widget)
{
    CUICEbyCombinedDesign* design = m_control->getCombinedDesign();
    if (widget == nullptr || design == nullptr)
        return;
    UIF::CUIFVisualAspect* pressed = widget->findVisualAspect(UIF::eVisualHighlighted);
    if (pressed == nullptr)
        return;
    UIF::CUIFColor colour;
    CUICEbyCombinedDesign::getStopLayerColor(colour, design->getCurrentStopLayer());
    pressed->getFrameColor() = colour;
    pressed->getFillColor() = colour;
}

CUICEbyControl::CModelRemainingTime::CModelRemainingTime(CUICEbyControl* control,
                                                         int (CUICEbyControl::*minutes)() const)
    : UIF::CUIFSimpleTextPresentationModel(m_text, false), m_control(control), m_minutes(minutes)
{
    TCSI_ASSERT(control != nullptr);
    update();
}

void CUICEbyControl::CModelRemainingTime::update()
{
    const int minutes = (m_control->*m_minutes)();
    if (minutes > 0)
        std::snprintf(m_text, sizeof m_text, "%d min.", minutes);
    else
        std::snprintf(m_text, sizeof m_text, "<1 min.");
    notifyObservers();
}

CUICEbyControl::CModelTotalRemainingStitchingTime::CModelTotalRemainingStitchingTime(
    CUICEbyControl* control)
    : CModelRemainingTime(control, &CUICEbyControl::getTotalRemainingTime)
{
}

CUICEbyControl::CModelLayerRemainingStitchingTime::CModelLayerRemainingStitchingTime(
    CUICEbyControl* control)
    : CModelRemainingTime(control, &CUICEbyControl::getLayerRemainingTime)
{
}

CUICEbyControl::CModelTutorialIsActive::CModelTutorialIsActive(CUICEbyControl* control)
    : m_control(control)
{
    TCSI_ASSERT(control != nullptr);
}

float CUICEbyControl::CModelTutorialIsActive::getValue()
{
    return m_control->isTutorialActive() ? 1.0f : 0.0f;
}

void CUICEbyControl::CModelTutorialIsActive::setValue(float value)
{
    m_control->setTutorialActive(value > 0.0f ? !m_control->isTutorialActive() : false);
}

CUICEbyControl::CModelRecalculateStitchesProgress::CModelRecalculateStitchesProgress(
    CUICEbyControl* control)
    : m_control(control)
{
    TCSI_ASSERT(control != nullptr);
}

void CUICEbyControl::CModelRecalculateStitchesProgress::progress(int percent)
{
    m_percent = percent;
    notifyObservers();
}

void CUICEbyControl::CModelRecalculateStitchesProgress::finished(bool ok)
{
    m_stopHandle = nullptr;
    m_percent = 0;
    notifyObservers();
    if (ok)
        m_control->postOK();
    else
        m_control->postEscape();
}

void CUICEbyControl::CModelRecalculateStitchesProgress::abort()
{
    if (m_stopHandle != nullptr)
        m_stopHandle->stopWork();
}

CUICEbyControl::CModelAddBastingStitches::CModelAddBastingStitches(CUICEbyControl* control)
    : m_control(control)
{
    TCSI_ASSERT(control != nullptr);
    subscribe(PARI::EBY_INSERT_BASTING_STITCHES, true);
}

float CUICEbyControl::CModelAddBastingStitches::getValue()
{
    return static_cast<float>(lastNumber(PARI::EBY_INSERT_BASTING_STITCHES).value_or(0));
}

void CUICEbyControl::CModelAddBastingStitches::setValue(float value)
{
    static_cast<void>(
        m_change.sendLong(PARI::EBY_INSERT_BASTING_STITCHES, static_cast<int32_t>(value)));
    m_save.send();
}

void CUICEbyControl::CModelAddBastingStitches::receive(const PARI::CMsgPARParameterChanged&)
{
    const int32_t value = lastNumber(PARI::EBY_INSERT_BASTING_STITCHES).value_or(0);
    if (value == 1)
        m_control->postAddBastingStitches(false);
    else if (value == 2)
        m_control->postAddBastingStitches(true);
    else
        m_control->postRemoveBastingStitches();
    notifyObservers();
}

CUICEbyControl::CModelResequenceColorLayers::CModelResequenceColorLayers(CUICEbyControl* control)
    : m_control(control)
{
    TCSI_ASSERT(control != nullptr);
    subscribe(PARI::EBY_RESEQUENCE_COLOR_LAYERS, true);
}

float CUICEbyControl::CModelResequenceColorLayers::getValue()
{
    return lastNumber(PARI::EBY_RESEQUENCE_COLOR_LAYERS).value_or(0) != 0 ? 1.0f : 0.0f;
}

void CUICEbyControl::CModelResequenceColorLayers::setValue(float value)
{
    const bool on = value > 0.0f;
    if (on == isHighlighted())
        return;
    static_cast<void>(m_change.sendBool(PARI::EBY_RESEQUENCE_COLOR_LAYERS, on));
    m_save.send();
}

void CUICEbyControl::CModelResequenceColorLayers::setDefaultValue(float)
{
    CUICEbyCombinedDesign* design = m_control->getCombinedDesign();
    m_visible = design != nullptr && design->canResequenceColorLayers();
    notifyObservers();
}

void CUICEbyControl::CModelResequenceColorLayers::receive(const PARI::CMsgPARParameterChanged&)
{
    m_control->postResequenceColorLayers(
        lastNumber(PARI::EBY_RESEQUENCE_COLOR_LAYERS).value_or(0) != 0);
    notifyObservers();
}

// ---------------------------------------------------------------------------------------------
// The control

void CUICEbyControl::setCalibrateAllowed(bool allowed)
{
    s_calibrateAllowed = allowed;
    if (s_calibrateAllowedMade)
        CModelCalibrateAllowed::getInstance()->notifyObservers();
}

bool CUICEbyControl::isCalibrateAllowed()
{
    return s_calibrateAllowed;
}

CUICEbyControl::CUICEbyControl(CUICEbyCombinedDesign* combinedDesign, CUICEbyModelHoop* hoop)
    : m_selector(new UIF::CUIFDefaultValueModel()), m_statechart(new CStatechart(*this))
{
    m_combinedDesign = combinedDesign;
    m_hoop = hoop;
    m_selector->setMaximum(static_cast<float>(kLastPage));
    m_selector->setValue(static_cast<float>(kNoPage));
}

CUICEbyControl::~CUICEbyControl()
{
    // The statechart goes first: nothing it still holds may reach the parts below.
    m_statechart.reset();
    if (m_callbacksRegistered)
    {
        if (m_hoop)
            m_hoop->removeHoopCB(this);
        if (m_combinedDesign)
            m_combinedDesign->removeDesignCB(this);
    }
    if (isRegistered())
        unregisterFromMsgBus();
}

int CUICEbyControl::getPage() const
{
    return static_cast<int>(m_selector->getValue());
}

void CUICEbyControl::setPage(int page)
{
    // The model tells its observers only of a real change.
    m_selector->setValue(static_cast<float>(page));
}

CUICEbyControl::EStopAction CUICEbyControl::classifyStopReason(int reason, bool onLastStopLayer)
{
    switch (reason)
    {
    case 0:
    case 1:
        return onLastStopLayer ? EStopAction::DesignFinished : EStopAction::LayerFinished;
    case 2:
        return EStopAction::BeginSecured;
    case 3:
        return EStopAction::StoppedByUser;
    case 4:
        return EStopAction::ThreadBreakage;
    case 5:
        return EStopAction::NextStitchOutOfHoop;
    case 6:
        return EStopAction::AskHoopExchange;
    default:
        // The controller's message comes from outside the program: an unknown reason must not
        // end it, and a stop is what the machine did.
        traceWarning("stitching stopped for unknown reason " + std::to_string(reason) +
                     ", taken as stopped by the user");
        return EStopAction::StoppedByUser;
    }
}

bool CUICEbyControl::createThings()
{
    m_numberText = new UICUtil::CUIModelText();
    getContainer()->add(m_numberText.get());
    m_numberCB = std::make_unique<CSelectDesignByNumberCB>(this);
    m_skip = new CModelSkipStitches(this);
    m_totalTime = new CModelTotalRemainingStitchingTime(this);
    m_layerTime = new CModelLayerRemainingStitchingTime(this);
    m_totalStitches = new CModelTotalRemainingStitches(this);
    m_layerStitches = new CModelLayerRemainingStitches(this);
    m_tutorial = new CModelTutorialIsActive(this);
    m_progress = new CModelRecalculateStitchesProgress(this);
    m_addBasting = new CModelAddBastingStitches(this);
    m_resequence = new CModelResequenceColorLayers(this);
    m_receivers = std::make_unique<CReceivers>(*this);
    m_skip->update();
    updateTotalStitchModels();
    return UICI::IUIThing::createThings();
}

void CUICEbyControl::initialize(UICI::CUIConfirmationPtr handle)
{
    post(new evUICEbyInitialize(handle));
}

void CUICEbyControl::deInitialize(UICI::CUIConfirmationPtr handle)
{
    post(new evUICEbyDeInitialize(handle));
}

bool CUICEbyControl::setThread(OMThread* thread)
{
    m_statechart->setThread(thread);
    if (!m_statechart->isBehaviorStarted())
        m_statechart->startBehavior();
    return true;
}

void CUICEbyControl::start()
{
    post(new evUICEbyStart());
}

void CUICEbyControl::initializeControl(const UICI::CUIConfirmationPtr& handle)
{
    setSubscription(MSBI::CMsgEbyLoadStitchData::ID, true);
    registerAtMsgBus(1);
    if (m_receivers)
        m_receivers->subscribe(PARI::EBY_MOVE_HOOP_WHILE_EDITING, true);
    if (!m_callbacksRegistered)
    {
        if (m_hoop)
            m_hoop->addHoopCB(this);
        if (m_combinedDesign)
            m_combinedDesign->addDesignCB(this);
        m_callbacksRegistered = true;
    }
    if (m_numberText && m_numberCB)
        m_numberText->addTextCB(m_numberCB.get());
    setTutorialActive(false);
    if (UEPI::IUepMGR* designs = UEPI::IUepMGR::getInstance())
        designs->setWorkerThread(m_statechart->getThread());
    UICI::IUIThing::initialize(handle);
}

void CUICEbyControl::deInitializeControl(const UICI::CUIConfirmationPtr& handle)
{
    if (isRegistered())
        unregisterFromMsgBus();
    if (m_callbacksRegistered)
    {
        if (m_hoop)
            m_hoop->removeHoopCB(this);
        if (m_combinedDesign)
            m_combinedDesign->removeDesignCB(this);
        m_callbacksRegistered = false;
    }
    if (m_numberText && m_numberCB)
        m_numberText->removeTextCB(m_numberCB.get());
    setTutorialActive(false);
    if (UEPI::IUepMGR* designs = UEPI::IUepMGR::getInstance())
        designs->setWorkerThread(nullptr);
    UICI::IUIThing::deInitialize(handle);
}

void CUICEbyControl::terminate()
{
    if (m_numberText && m_numberCB)
        m_numberText->removeTextCB(m_numberCB.get());
    UICI::IUIThing::terminate();
    m_receivers.reset();
    m_skip = nullptr;
    m_totalTime = nullptr;
    m_layerTime = nullptr;
    m_totalStitches = nullptr;
    m_layerStitches = nullptr;
    m_tutorial = nullptr;
    m_progress = nullptr;
    m_addBasting = nullptr;
    m_resequence = nullptr;
    m_numberCB.reset();
    m_numberText = nullptr;
    delete this;
}

void CUICEbyControl::post(OMEvent* event)
{
    if (!m_statechart->send(event))
        TCSI::assertionFailed("?", 0);
}

void CUICEbyControl::dispatchMsg(MSBI::IMsg& message)
{
    // The event holds a reference on the message until it is taken or dropped.
    post(new evUICEbyDispatchMsg(RcHandle<MSBI::IMsg>(&message)));
}

void CUICEbyControl::handle(MSBI::CMsgEbyLoadStitchData& message)
{
    post(new evUICEbyLoadDesign(message.getReader(), message.getEntry()));
}

void CUICEbyControl::postAddBastingStitches(bool alongHoop)
{
    post(new evUICEbyAddBastingStitches(alongHoop));
}
void CUICEbyControl::postAddDesign()
{
    post(new evUICEbyAddDesign());
}
void CUICEbyControl::postAdjustThreadTension()
{
    post(new evUICEbyAdjustThreadTension());
}
void CUICEbyControl::postChangeStitchSettings()
{
    post(new evUICEbyChangeStitchSettings());
}
void CUICEbyControl::postChangeThreadBrand()
{
    post(new evUICEbyChangeThreadBrand());
}
void CUICEbyControl::postCheckDesignBottomLeft()
{
    post(new evUICEbyCheckDesignBottomLeft());
}
void CUICEbyControl::postCheckDesignBottomRight()
{
    post(new evUICEbyCheckDesignBottomRight());
}
void CUICEbyControl::postCheckDesignOutline()
{
    post(new evUICEbyCheckDesignOutline());
}
void CUICEbyControl::postCheckDesignTopLeft()
{
    post(new evUICEbyCheckDesignTopLeft());
}
void CUICEbyControl::postCheckDesignTopRight()
{
    post(new evUICEbyCheckDesignTopRight());
}
void CUICEbyControl::postDeleteDesign()
{
    post(new evUICEbyDeleteDesign());
}
void CUICEbyControl::postEditDesign()
{
    post(new evUICEbyEditDesign());
}
void CUICEbyControl::postEndlessEbyFillHoop()
{
    post(new evUICEbyEndlessEbyFillHoop());
}
void CUICEbyControl::postEscape()
{
    post(new evUICEbyEscape());
}
void CUICEbyControl::postMoveHoopToThreadingPosition()
{
    post(new evUICEbyMoveHoopToThreadingPosition());
}
void CUICEbyControl::postNewDesign()
{
    post(new evUICEbyNewDesign());
}
void CUICEbyControl::postOK()
{
    post(new evUICEbyOK());
}
void CUICEbyControl::postRemoveBastingStitches()
{
    post(new evUICEbyRemoveBastingStitches());
}
void CUICEbyControl::postResequenceColorLayers(bool on)
{
    post(new evUICEbyResequenceColorLayers(on));
}
void CUICEbyControl::postSaveDesign()
{
    post(new evUICEbySaveDesign());
}
void CUICEbyControl::postSelectDesignByNumber()
{
    post(new evUICEbySelectDesignByNumber());
}
void CUICEbyControl::postSelectTestDesign()
{
    post(new evUICEbySelectTestDesign());
}
void CUICEbyControl::postSkipStitches(int count)
{
    post(new evUICEbySkipStitches(count));
}
void CUICEbyControl::postStitchOut()
{
    post(new evUICEbyStitchOut());
}
void CUICEbyControl::postUndoSkipStitches()
{
    post(new evUICEbyUndoSkipStitches());
}

void CUICEbyControl::onStitchingStarted()
{
    post(new evUICEbyStitchingStarted());
}

void CUICEbyControl::onStitchingStatus(int stitchIndex, int stopLayerIndex, int x, int y,
                                       int remainingLayerTime, int remainingTotalTime)
{
    post(new evUICEbyStitchingStatus(stitchIndex, stopLayerIndex, x, y, remainingLayerTime,
                                     remainingTotalTime));
}

void CUICEbyControl::onStitchingStopped(int reason)
{
    bool lastLayer = false;
    if (m_combinedDesign)
    {
        UIF::CUIFValueModel* layers = m_combinedDesign->getModelStopLayerSelector();
        lastLayer = layers != nullptr && layers->getValue() == layers->getMaximum();
    }
    switch (classifyStopReason(reason, lastLayer))
    {
    case EStopAction::DesignFinished:
        post(new evUICEbyStitchingStoppedDesignFinished());
        break;
    case EStopAction::LayerFinished:
        post(new evUICEbyStitchingStoppedLayerFinished());
        break;
    case EStopAction::BeginSecured:
        post(new evUICEbyStitchingStoppedBeginSecured());
        break;
    case EStopAction::StoppedByUser:
        post(new evUICEbyStitchingStoppedByUser());
        break;
    case EStopAction::ThreadBreakage:
        post(new evUICEbyThreadBreakage());
        break;
    case EStopAction::NextStitchOutOfHoop:
        post(new evUICEbyStitchingStoppedNextStitchOutOfHoop());
        break;
    case EStopAction::AskHoopExchange:
        if (UICUtil::IUIWinMsgBox::showMessageBox(2, kHoopExchangePage, PARI::CParameterHandle()) ==
            UICUtil::IUIWinMsgBox::kConfirmed)
        {
            if (MSBI::IMsgBus* bus = getModuleBus())
                bus->sendMsg(new MSBI::CMsgEbyMoveHoopToExchangePos());
            post(new evUICEbyStitchingStoppedByUser());
        }
        else
        {
            post(new evUICEbyThreadBreakage());
        }
        break;
    }
}

void CUICEbyControl::onMoveHoopWhileEditingChanged(const PARI::CParameterPtr& parameter)
{
    if (!isInState("editDesign") || !m_hoop)
        return;
    const std::optional<int32_t> value = numberOf(parameter);
    if (!value)
        return;
    if (*value != 0)
    {
        m_hoop->moveToStoredPosition(true);
        moveHoopToDesign();
    }
    else
    {
        m_hoop->storePosition();
        m_hoop->moveHoopToExchangePosition();
    }
}

void CUICEbyControl::visitEntry(const PCC::CCatalogEntryConstHandle& entry)
{
    post(new evUICEbySelectCatalogEntry(PCC::writable(entry)));
}

void CUICEbyControl::visitFolder(const PCC::CCatalogFolderConstHandle& folder)
{
    if (UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog())
        catalog->openFolder(PCC::writable(folder));
}

void CUICEbyControl::onCatalogError()
{
    post(new evUICEbyError());
}

void CUICEbyControl::onReaderOpened(const SDDI::CReaderHandle& reader,
                                    const SDDI::CEntryHandle& entry)
{
    post(new evUICEbyLoadDesign(reader, entry));
}

void CUICEbyControl::onWriterOpened(const SDDI::CWriterHandle& writer,
                                    const SDDI::CEntryHandle& entry)
{
    post(new evUICEbyWriteDesign(writer, entry));
}

void CUICEbyControl::onFolderChanged(const SDDI::CFolderHandle& folder)
{
    UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
    if (folder.isNull() || catalog == nullptr)
        return;
    catalog->setFolderKind(kNodeIndexProperty);
    if (folder->getName() == kMyDesignFolder)
        catalog->setSortMode(kNodeIndexProperty, false);
    else
        catalog->setSortMode(-1, true);
}

PARI::CParameterPtr CUICEbyControl::getEntryProperties(SDDI::ILogicDevice* device,
                                                       const SDDI::CFolderHandle& folder,
                                                       const SDDI::CEntryHandle& entry)
{
    PARI::CParameterPtr thumbnail;
    if (device == nullptr || entry.isNull() || !m_combinedDesign)
        return thumbnail;
    SDDI::CSynchronousStorageDeviceCatalog catalog(device, folder);
    const SDDI::CReaderHandle reader = catalog.openReader(entry);
    if (reader.isNull())
        return thumbnail;
    m_combinedDesign->createFileThumbnail(thumbnail, reader, entry, 0, 0, false);
    return thumbnail;
}

void CUICEbyControl::onUniqueEntryName(const std::string& name)
{
    post(new evUICEbyUniqueEntryName(name));
}

void CUICEbyControl::onHoopAttached()
{
    post(new evUICEbyHoopAttached());
}

void CUICEbyControl::onHoopMovingNotAllowed()
{
    post(new evUICEbyHoopMovingNotAllowed());
}

void CUICEbyControl::onNoHoopAttached()
{
    post(new evUICEbyNoHoopAttached());
}

void CUICEbyControl::onHoopPositionChanged()
{
    post(new evUICEbyHoopPosChanged());
}

void CUICEbyControl::onSelectedHoopChanged()
{
    if (m_combinedDesign)
        m_combinedDesign->centreInHoop(nullptr);
}

void CUICEbyControl::onDesignChanged(bool geometryChanged)
{
    if (geometryChanged && isInState("editDesign"))
        clearResumeIndex();
    // A pending event already stands for this change.
    if (evUICEbyDesignChanged::getPoolUsedCount() == 0)
        post(new evUICEbyDesignChanged());
}

void CUICEbyControl::onCurrentStitchChanged(int previousStitch, int newStitch, int stitchDelta)
{
    post(new evUICEbyNearestStitchSelected(previousStitch, newStitch, stitchDelta));
}

void CUICEbyControl::onCurrentStopLayerChanged(int previousStopLayer, int newStopLayer)
{
    if (isInState("readyToStitch"))
        post(new evUICEbyStopLayerSelected(previousStopLayer, newStopLayer));
}

void CUICEbyControl::moveHoopToDesign()
{
    if (!m_hoop || !m_combinedDesign)
        return;
    bool moveHoop = true;
    if (isInState("editDesign"))
        if (const std::optional<int32_t> value = lastNumber(PARI::EBY_MOVE_HOOP_WHILE_EDITING))
            moveHoop = *value != 0;
    int x = 0;
    int y = 0;
    m_combinedDesign->getCurrentPosition(x, y);
    if (moveHoop)
        m_hoop->moveHoopTo(x, y);
    else
        m_hoop->setPosition(x, y);
}

void CUICEbyControl::selectDesignByNumber(int number, bool confirm)
{
    UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
    if (catalog == nullptr)
        return;
    const PARI::CParameterPtr key(
        new PARI::CParameter(kNodeIndexProperty, new PARI::CVariant(static_cast<int32_t>(number))));
    const SDDI::CEntryHandle found = catalog->selectListedEntry(key, confirm);
    if (!confirm || !m_numberText)
        return;
    if (!found.isNull())
    {
        m_numberText->clear();
        return;
    }
    m_numberText->setText("???");
    m_numberText->setClearOnNextInput();
}

void CUICEbyControl::setSkipCount(int count)
{
    m_skipMovePending = false;
    if (count == m_skipCount)
        return;
    m_skipCount = count;
    if (m_skip)
        m_skip->update();
}

void CUICEbyControl::setCurrentStitchIndex(int index)
{
    if (index == m_currentStitchIndex)
        return;
    m_currentStitchIndex = index;
    updateTotalStitchModels();
}

void CUICEbyControl::updateTotalStitchModels()
{
    if (m_totalStitches)
        m_totalStitches->update();
    if (m_layerStitches)
        m_layerStitches->update();
}

void CUICEbyControl::setTotalRemainingTime(int minutes)
{
    if (minutes == m_totalRemainingTime)
        return;
    m_totalRemainingTime = minutes;
    if (m_totalTime)
        m_totalTime->update();
}

void CUICEbyControl::setLayerRemainingTime(int minutes)
{
    if (minutes == m_layerRemainingTime)
        return;
    m_layerRemainingTime = minutes;
    if (m_layerTime)
        m_layerTime->update();
}

void CUICEbyControl::setTutorialActive(bool on)
{
    if (on == m_tutorialActive)
        return;
    m_tutorialActive = on;
    if (m_tutorial)
        m_tutorial->notifyObservers();
}

void CUICEbyControl::enterState(const std::string& name)
{
    m_statechart->enter(name);
}

const OMState* CUICEbyControl::findState(const std::string& name) const
{
    return m_statechart->find(name);
}

bool CUICEbyControl::isInState(const std::string& name) const
{
    const OMState* state = findState(name);
    return state != nullptr && state->isActive();
}

void CUICEbyControl::setEventObserver(std::function<void(const OMEvent&)> observer)
{
    m_statechart->observer = std::move(observer);
}

void CUICEbyControl::clearResumeIndex()
{
    if (m_resumeIndex < 0)
        return;
    m_resumeIndex = -1;
    FSAI::IEepromDevice::CAcquire eeprom;
    int stored = -1;
    if (eeprom->readHeaderWord(kResumeIndexWord, stored) && stored >= 0)
        eeprom->writeHeaderWord(kResumeIndexWord, -1);
}

bool CUICEbyControl::checkResumeSnapshot()
{
    m_resumeIndex = -1;
    {
        FSAI::IEepromDevice::CAcquire eeprom;
        int stored = -1;
        if (eeprom->readHeaderWord(kResumeIndexWord, stored))
            m_resumeIndex = stored;
    }
    bool resumed = false;
    if (m_resumeIndex >= 0 && m_combinedDesign)
    {
        // A snapshot that gives back a hoop alone has nothing to stitch.
        bool designsRestored = false;
        resumed = m_combinedDesign->restoreSavedSnapshot(&designsRestored) != -1 && designsRestored;
    }
    if (!resumed)
        m_resumeIndex = -1;
    return resumed;
}

} // namespace UICEby
