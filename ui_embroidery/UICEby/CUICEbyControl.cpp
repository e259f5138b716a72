/*
 * Runs the embroidery workflow, from choosing and editing designs to stitching them out, as a
 * hierarchical state machine. Calls from the user interface, hoop, design, storage catalog and
 * stitching controller are mostly turned into events and queued by post, and the active state
 * decides what an event does. Tables describe the states, their pages and their timeouts; the
 * statechart class builds the machine from them and adds transitions that call back into the
 * control's methods. Those methods act on the combined design, the hoop model, the drawer and the
 * message bus. The current stitch, the skip count and the resume index link the branches, and the
 * resume index also has a counterpart in the EEPROM. The control must get its thread through
 * setThread before its states can work, and terminate deletes it.
 */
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
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "persistence/SDDI/ILogicDevice.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSBI/CMsgAllowChangeRunMode.h"
#include "runtime/MSBI/CMsgEbyInitializeStitchData.h"
#include "runtime/MSBI/CMsgEbyLoadStitchData.h"
#include "runtime/MSBI/CMsgEbyMoveHoopToAndSetStitchIndex.h"
#include "runtime/MSBI/CMsgEbyMoveHoopToExchangePos.h"
#include "runtime/MSBI/CMsgEbyRunningAllowed.h"
#include "runtime/MSBI/CMsgEnterPreviousMode.h"
#include "runtime/MSBI/CMsgUIMessageBox.h"
#include "runtime/MSBI/IMsg.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"
#include "ui_embroidery/UICEby/CUICEbyDrawer.h"
#include "ui_embroidery/UICEby/CUICEbyEndlessEby.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_embroidery/UICEby/UICEbyEvents.h"
#include "ui_embroidery/UICEby/UICEbyModuleBus.h"
#include "ui_embroidery/UICEby/UICEbyTraceZone.h"
#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace UICEby
{

namespace
{
// Kept outside the control because the setter and the model's getter are static or a singleton;
// entering createDesign sets it and entering stitchOut clears it.
bool s_calibrateAllowed = true;
// Becomes true once the model singleton was asked for. Until then setCalibrateAllowed only stores
// the flag and does not create a model just to notify it.
bool s_calibrateAllowedMade = false;

// The page the frame shows before the statechart chose one.
constexpr int kNoPage = 0;
// The catalog property that numbers the design entries.
constexpr int kNodeIndexProperty = PARI::TAV_CATALOG_NODE_INDEX;
// The folder of the user's own designs, listed newest first.
constexpr const char* kMyDesignFolder = "MyDesign";
// The design devices.
constexpr const char* kUserDesigns = "EmbroideryUserDesigns";
// Opened by openTestDesigns without asking which device is current, unlike the user designs.
constexpr const char* kTestDesigns = "EmbroideryTestDesigns";
// A card that is already open stays open: both openUserDesigns and openMyDesignFolder leave the
// catalog alone when this is its device.
constexpr const char* kCard = "EBY_PC_CARD";
// The pages the branches' work shows, and the box that shows an entry's name and thumbnail.
constexpr int kDoesNotFitPage = 20;
// Set by startRecalculation when there is work to do; a design that needs no recalculation passes
// through the state without this page appearing.
constexpr int kRecalculationPage = 21;
// Shown while a chosen design is read, before the editing page replaces it.
constexpr int kLoadingPage = 28;
constexpr int kEntryBox = 7;

// Compares the text of the names, not the pointers. A catalog that reports no device name matches
// nothing, so callers then go on to acquire the device they want.
bool isDevice(UICUtil::CUIStorageDeviceCatalog* catalog, const char* name)
{
    const char* current = catalog->getDeviceName();
    return current != nullptr && std::strcmp(current, name) == 0;
}

// The timeouts of the waiting states.
enum ETimeout : uint16_t
{
    // The ids run on from 1, and kTimeouts uses a different one in each of its rows.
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
    // The key in the statechart's map, so it must be unique: a second row of the same name would
    // replace the first one there. That is why some names carry their parent's name as a prefix,
    // such as stitchOut_recalculateStitches beside recalculateStitches.
    const char* name;
    // True for a state that holds sub-states. A row named as a parent must have it set, because
    // the constructor casts the parent to OMOrState without checking.
    bool orState;
    // Must be ROOT or the name of a row further up; the constructor looks it up while it still
    // fills the map, and an unknown name throws.
    const char* parent;
    // Resolved in a second pass over the table, so it may name a row further down.
    const char* defaultState; // null: the first sub-state, or chosen on entry
    // With history the state is re-entered in the sub-state it was last left in instead of its
    // default. Read for rows with orState set; a leaf ignores it.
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
    // The caller supplies the holder so that the parameter stays referenced while the returned
    // value is read; the pointer must not be used after the holder is gone.
    holder = PARI::CMsgPARParameterChanged::getLastParameter(id);
    // The static check takes the pointer itself and therefore comes before the first call through
    // the holder.
    if (!PARI::CParameter::hasValue(holder, PARI::TEMP, true) ||
        holder->isUndefined(PARI::TEMP, true))
        return nullptr;
    return holder->getValue(PARI::TEMP, true);
}

// Brings a parameter value to a whole number: a bool becomes 1 or 0 and a long is taken as it is.
// A null value or another type gives no number, which callers can tell apart from 0.
std::optional<int32_t> asNumber(const PARI::CVariant* value)
{
    if (value == nullptr)
        return std::nullopt;
    if (value->isBool())
        return value->getBool() ? 1 : 0;
    if (value->isLong())
        return value->getLong();
    // The cast drops the fraction towards zero: 2.9 gives 2 and -0.5 gives 0.
    if (value->isFloat())
        return static_cast<int32_t>(value->getFloat());
    return std::nullopt;
}

// Reads the value published last, without waiting for a message. An absent value stays visible to
// the caller: the parameter models turn it into 0, while moveHoopToDesign keeps its own default.
std::optional<int32_t> lastNumber(int id)
{
    // Lives until the function returns, hence longer than the pointer that asNumber reads.
    PARI::CParameterPtr holder;
    return asNumber(lastValue(id, holder));
}

// The counterpart of lastNumber for a parameter that came with a message: the same two checks, but
// on the parameter handed in and not on the one published last.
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
    // Builds in a fixed order: states, defaults, page and timeout actions, transitions, and at the
    // end the entry and exit handlers. The last step reads the lists that the earlier ones fill,
    // so an action has to be added before it.
    explicit CStatechart(CUICEbyControl& control) : m_control(control)
    {
        // The control owns the statechart: the framework must not delete it when it ends.
        setShouldDelete(false);
        // Registered under a name like the others, so that the top row of the table finds its
        // parent in the same way.
        m_states["ROOT"] = &root();
        for (const SStateRow& row : kStates)
        {
            // Works in one pass because parents stand before their children in the table.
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
            // The map holds plain pointers into the state tree; later steps find the states by
            // name through it.
            m_states[row.name] = state;
        }
        // A separate pass, since a default can stand below its parent's other children:
        // createDesign names selectDesign, which is listed after stitchSettings and its
        // sub-states.
        for (const SStateRow& row : kStates)
        {
            if (row.defaultState != nullptr)
                static_cast<OMOrState*>(m_states.at(row.name))
                    ->setDefault(*m_states.at(row.defaultState));
        }
        // These actions are the first to go into the lists. Work added later thus runs after the
        // page has changed, unless it is added with first set to true.
        for (const auto& entry : kEntryPages)
        {
            // Copied so that the action carries its own page number and does not refer back to the
            // table entry.
            const int page = entry.page;
            addEntry(state(entry.state), [&control, page] { control.setPage(page); });
        }
        for (const auto& entry : kTimeouts)
        {
            // The target is looked up now, so a misspelled name in the table fails during
            // construction and not when the timeout expires.
            OMState& target = state(entry.target);
            // Into the design creation from outside: the branch's default is not asked.
            const bool aims = target.isInside(state("createDesign")) &&
                              !state(entry.state).isInside(state("createDesign"));
            // The state and the flag are worked out once here. For example,
            // stitchOut_noHoopAttached leads to editDesign from another branch, so aims is true;
            // noHoopAttached leads to the same state from within createDesign, so it is false.
            m_states.at(entry.state)->timeout(entry.id, entry.ms, [this, &target, aims] {
                // Must be set before the transition starts, because the entry action of
                // createDesign reads it on the way to the target.
                if (aims)
                    m_aimedAtCreateDesign = true;
                transitionTo(target);
            });
        }
        // Has to come before the two loops below: it fills most of the lists they install, and a
        // state whose list did not exist yet would get no handler.
        buildTransitions();
        // A state has one entry and one exit action: each runs the state's actions in order.
        for (auto& [state, actions] : m_entries)
            state->onEntry([&list = actions] {
                // The handler refers to the vector inside the map instead of copying it. Elements
                // of a std::map do not move, so the reference holds for the life of the
                // statechart.
                for (const auto& action : list)
                    action();
            });
        // Exit actions run in the order they were added, like entry actions; there is no way to
        // put one in front.
        for (auto& [state, actions] : m_exits)
            state->onExit([&list = actions] {
                for (const auto& action : list)
                    action();
            });
    }
    ~CStatechart() override = default;

    // Jumps straight to a named state. A name that is not in the table throws std::out_of_range,
    // in contrast to find.
    void enter(const std::string& name)
    {
        OMState& target = state(name);
        OMState& createDesign = state("createDesign");
        // The flag is raised only if the jump really enters createDesign on its way to an inner
        // state. Aiming at createDesign itself leaves the choice of the sub-state to its entry
        // action, and with the branch already active the flag could stay set and spoil a later
        // entry.
        if (&target != &createDesign && target.isInside(createDesign) && !createDesign.isActive())
            m_aimedAtCreateDesign = true;
        transitionTo(target);
    }

    // Returns null for an unknown name, so a question about a state cannot throw.
    const OMState* find(const std::string& name) const
    {
        auto found = m_states.find(name);
        return found == m_states.end() ? nullptr : found->second;
    }

    // Optional; an empty function is skipped. The control replaces it through setEventObserver.
    std::function<void(const OMEvent&)> observer;

protected:
    // The observer sees an event before the states react to it, so it still finds the old state
    // active, and it also sees events that no state handles.
    bool takeEvent(OMEvent& event) override
    {
        if (observer)
            observer(event);
        return OMReactive::takeEvent(event);
    }

private:
    // For names the code relies on: at throws on a missing one instead of inserting a null state
    // as the index operator would.
    OMState& state(const std::string& name) { return *m_states.at(name); }

    void buildTransitions()
    {
        CUICEbyControl& control = m_control;
        // This calls the framework's terminate on the statechart. The control's method of the same
        // name, which deletes the control, is a different one.
        state("EbyControl").on<evUICEbyTerminate>([this] { terminate(); });
        // The confirmation travels inside the event, so it reaches the base class only after the
        // control has done its own setup in initializeControl.
        state("uninitialized")
            .on<evUICEbyInitialize>(state("initialized"), [&control](evUICEbyInitialize& event) {
                control.initializeControl(event.confirmation);
            });
        // Messages and de-initialization are handled at this level and so work in whichever
        // sub-state is active. A bus message that arrives while uninitialized finds no handler and
        // has no effect.
        state("initialized")
            .on<evUICEbyDispatchMsg>([&control](evUICEbyDispatchMsg& event) {
                // The message calls back into the matching handle method of the control, which
                // queues a further event for the active state.
                if (!event.message.isNull())
                    event.message->dispatch(control);
            })
            .on<evUICEbyDeInitialize>(state("uninitialized"),
                                      [&control](evUICEbyDeInitialize& event) {
                                          control.deInitializeControl(event.confirmation);
                                      });
        // The container's children start together with the control; a control without a container
        // has none to start.
        state("waitingForStart").on<evUICEbyStart>(state("EBYActivated"), [&control] {
            if (UICI::CUIThingContainer* children = control.findContainer())
                children->start();
        });
        // No calibration while a design is stitched out (the design creation allows it).
        addEntry(state("stitchOut"), [] { CUICEbyControl::setCalibrateAllowed(false); });
        buildCreateDesign();
        buildStitchOut();
    }

    // The stitch-out branch: the hoop detected, the stitches recalculated and checked, the
    // stitch data handed to the module, then stopped, running and finished with their pages.
    void buildStitchOut()
    {
        CUICEbyControl& c = m_control;
        OMState& stitchOut = state("stitchOut");
        OMState& readyToStitch = state("readyToStitch");
        OMState& stitchIdle = state("stitchIdle");
        OMState& stitchStopped = state("stitchStopped");
        OMState& readyToStart = state("readyToStart");
        // Leaving the stitch-out for editing enters the design creation without its default.
        auto toEditing = [this] {
            m_aimedAtCreateDesign = true;
            transitionTo(state("editDesign"));
        };
        // Adds an entry action that sets a fixed drawer mode; it goes behind the page action from
        // the table.
        auto drawerMode = [this, &c](const char* name, int mode) {
            addEntry(state(name), [&c, mode] { c.setDrawerMode(mode); });
        };

        // Handled on the whole branch, so editing can be reached from whichever stitch-out state
        // is active. The control uses this too, by calling postEditDesign when it finds nothing
        // left to stitch.
        stitchOut.on<evUICEbyEditDesign>(toEditing);

        // Only starts the detection. The answer comes through onHoopAttached, onNoHoopAttached or
        // onHoopMovingNotAllowed as an event; without a hoop model none is requested here, and the
        // timeout ends the wait.
        addEntry(state("detectingHoop"), [&c] {
            if (c.getModelHoop() != nullptr)
                c.getModelHoop()->detectHoop();
        });
        // When the hoop is reported missing, the edit event is already queued on arrival in
        // stitchOut_noHoopAttached, so the page is left soon. After a detection timeout nothing is
        // queued and the page stays until its own timeout.
        state("detectingHoop")
            .on<evUICEbyHoopMovingNotAllowed>(toEditing)
            .on<evUICEbyNoHoopAttached>(state("stitchOut_noHoopAttached"),
                                        [&c] { c.postEditDesign(); })
            .on<evUICEbyHoopAttached>(state("stitchOut_recalculateStitches"));
        // Escape leads on as well, so a recalculation that failed or was stopped does not hold up
        // the stitch-out; the fit check follows in both cases.
        recalculating(state("stitchOut_recalculateStitches"))
            .on<evUICEbyOK>(state("stitchOut_checkDesignFitsIntoHoop"))
            .on<evUICEbyEscape>(state("stitchOut_checkDesignFitsIntoHoop"));
        // One transition serves two cases: the OK posted by the check itself when the design fits,
        // and the user's OK on the page that says it does not.
        checkingFit(state("stitchOut_checkDesignFitsIntoHoop")).on<evUICEbyOK>(stitchStopped);

        // Bound to the enclosing state, so prepareStitchOut runs once on the way in and
        // finishStitchOut once on the way out. Switching between its sub-states, such as stopped
        // and running, touches neither.
        addEntry(readyToStitch, [&c] { c.prepareStitchOut(); });
        addExit(readyToStitch, [&c] { c.finishStitchOut(); });
        // Status reports are taken in running and idle sub-states alike, because a hoop move
        // during a stop is reported here too. The stop layer index in the event is not passed on.
        readyToStitch.on<evUICEbyStitchingStatus>([&c](evUICEbyStitchingStatus& e) {
            c.takeStitchingStatus(e.stitchIndex, e.positionX, e.positionY, e.remainingLayerTime,
                                  e.remainingTotalTime);
        });
        // The twin of threadTension for a machine at rest, with the same page. When stitching
        // starts the user stays on that page but moves over to the running side, where the stop
        // events are handled.
        state("readyToStitch_threadTension")
            .on<evUICEbyStitchingStarted>(state("threadTension"))
            .on<evUICEbyEscape>(stitchIdle);

        // The entry stores the hoop position and the exit returns to it, so the two actions belong
        // together.
        addEntry(state("threadingPosition"), [&c] { c.enterThreadingPosition(); });
        addExit(state("threadingPosition"), [&c] { c.leaveThreadingPosition(); });
        state("threadingPosition").on<evUICEbyEscape>(stitchIdle);

        // The stop events sit on the parent, so they also work while the thread tension page is
        // open. A broken thread leads to skippingStitches, where the user can step back to the
        // place of the break.
        state("stitchRunning")
            .on<evUICEbyThreadBreakage>(state("skippingStitches"))
            .on<evUICEbyStitchingStoppedByUser>(stitchStopped)
            .on<evUICEbyStitchingStoppedBeginSecured>(state("beginSecured"))
            .on<evUICEbyStitchingStoppedLayerFinished>(
                state("layerFinished"),
                [&c] {
                    // After layer 2 this selects layer 3. The end of the last layer does not come
                    // here, since onStitchingStopped reports it as a finished design.
                    if (auto* d = c.getCombinedDesign())
                        d->selectStopLayer(d->getCurrentStopLayerIndex() + 1);
                })
            .on<evUICEbyStitchingStoppedDesignFinished>(state("designFinished"))
            .on<evUICEbyStitchingStoppedNextStitchOutOfHoop>(state("nextStitchOutOfHoop"));
        state("threadTension").on<evUICEbyEscape>(state("running"));
        // Once stitching runs, an earlier skip can no longer be undone, so the count starts again
        // from zero.
        addEntry(state("running"), [&c] { c.setSkipCount(0); });
        drawerMode("running", 2);
        state("running").on<evUICEbyAdjustThreadTension>(state("threadTension"));

        // What the idle sub-states have in common. Because stitchIdle keeps history, returning to
        // it from the thread tension or threading page leads back to the sub-state that was left,
        // for instance skippingStitches.
        stitchIdle.on<evUICEbyAdjustThreadTension>(state("readyToStitch_threadTension"))
            .on<evUICEbyMoveHoopToThreadingPosition>(state("threadingPosition"))
            .on<evUICEbyEndlessEbyFillHoop>(state("endlessEmbroidery"))
            .on<evUICEbyStopLayerSelected>([&c](evUICEbyStopLayerSelected& e) {
                c.goToStopLayer(e.previousStopLayer, e.newStopLayer);
            })
            .on<evUICEbyStitchingStarted>(state("stitchRunning"))
            .on<evUICEbyEscape>(stitchStopped);

        drawerMode("stitchStopped", 5);
        // Tied to the exit, so the position is saved whichever event ends the stop.
        addExit(stitchStopped, [&c] {
            if (auto* d = c.getCombinedDesign())
                d->saveSnapshotPosition();
        });
        stitchStopped
            .on<evUICEbyRemoveBastingStitches>([&c] { c.changeBastingWhileStopped(false, false); })
            .on<evUICEbyAddBastingStitches>([&c](evUICEbyAddBastingStitches& e) {
                c.changeBastingWhileStopped(true, e.alongHoop);
            })
            .on<evUICEbyOK>(readyToStart)
            // The count of the event that opens the skip page is not applied.
            .on<evUICEbySkipStitches>(state("skippingStitches"))
            .on<evUICEbyDesignChanged>([&c] { c.followDesignWhileStopped(); })
            .on<evUICEbyResequenceColorLayers>(
                [&c](evUICEbyResequenceColorLayers& e) { c.resequenceWhileStopped(e.resequence); });

        // A stay in this state is what an undo covers: skips add up in the count while the state
        // is active, and its exit clears it.
        drawerMode("skippingStitches", 2);
        addExit(state("skippingStitches"), [&c] { c.setSkipCount(0); });
        state("skippingStitches")
            .on<evUICEbyOK>(readyToStart)
            .on<evUICEbyUndoSkipStitches>([&c] { c.undoSkip(); })
            .on<evUICEbyNearestStitchSelected>([&c](evUICEbyNearestStitchSelected& e) {
                // The event names a stitch, skipBy wants a distance. With stitch 120 chosen and
                // stitch 100 current, it is asked for 20; a stitch further back gives a negative
                // count.
                c.skipBy(e.newStitch - c.getCurrentStitchIndex());
            })
            .on<evUICEbySkipStitches>([&c](evUICEbySkipStitches& e) { c.skipBy(e.stitchCount); });
        // Cancels the start. If nothing happens here, the timeout leads to the same state.
        readyToStart.on<evUICEbyEscape>(stitchStopped);

        // Put in front, so running is already forbidden when the page appears.
        // goToNextStitchInHoop allows it again after it found a stitch to go on from.
        addEntry(
            state("nextStitchOutOfHoop"), [&c] { c.sendRunningAllowed(false); }, true);
        drawerMode("nextStitchOutOfHoop", 2);
        state("nextStitchOutOfHoop").on<evUICEbyOK>(stitchStopped, [&c] {
            c.goToNextStitchInHoop();
        });
        drawerMode("layerFinished", 2);
        state("layerFinished").on<evUICEbyOK>(readyToStart);
        drawerMode("beginSecured", 2);
        state("beginSecured").on<evUICEbyOK>(readyToStart);

        // Stitching is forbidden for the whole of endlessEmbroidery, including the reference step.
        // The event that entered the state also leaves it, and that transition lifts the ban.
        addEntry(state("endlessEmbroidery"), [&c] { c.sendRunningAllowed(false); });
        state("endlessEmbroidery").on<evUICEbyEndlessEbyFillHoop>(stitchStopped, [&c] {
            c.sendRunningAllowed(true);
        });
        // Goes to the front of the list, so the hoop is sent off before page 25 appears; the
        // action added next runs after the page.
        addEntry(
            state("borderEbyMoveFabric"),
            [&c] {
                if (c.getModelHoop() != nullptr)
                    c.getModelHoop()->moveHoopToExchangePosition();
            },
            true);
        // Stop layer mode and the design selection are reset here because the fabric step works on
        // the design as a whole; endBorderReference switches the mode on again.
        addEntry(state("borderEbyMoveFabric"), [&c] {
            c.setDrawerMode(0);
            if (auto* d = c.getCombinedDesign())
            {
                d->selectDesign(-1);
                d->setStopLayerMode(false);
            }
        });
        state("borderEbyMoveFabric").on<evUICEbyOK>(state("borderEbyRefStart"));
        addEntry(state("borderEbyRefStart"), [&c] { c.startBorderReference(); });
        addExit(state("borderEbyRefStart"), [&c] { c.endBorderReference(); });
        // While the user shifts the design, the hoop follows the start point of the border
        // reference and not the current stitch, as it would in followDesignWhileStopped.
        state("borderEbyRefStart")
            .on<evUICEbyDesignChanged>([&c] {
                auto* d = c.getCombinedDesign();
                if (d == nullptr || c.getModelHoop() == nullptr)
                    return;
                int x = 0;
                int y = 0;
                d->getBorderRefStartPoint(x, y);
                c.getModelHoop()->moveHoopTo(x, y);
            })
            .on<evUICEbyEscape>(state("borderEbyMoveFabric"));

        // A sibling of stitchIdle, so the stop layer selection and the other idle events have no
        // effect here until the user leaves.
        addEntry(state("designFinished"), [&c] { c.finishDesign(); });
        state("designFinished")
            .on<evUICEbyEndlessEbyFillHoop>(state("endlessEmbroidery"))
            .on<evUICEbyEscape>(stitchStopped, [&c] {
                // Only queued now; it is taken after the transition, when stitchIdle is active and
                // its handler calls goToStopLayer(0, 0). That brings the hoop back from the
                // exchange position to the first layer.
                c.post(new evUICEbyStopLayerSelected(0, 0));
                if (auto* d = c.getCombinedDesign())
                    d->setStopLayerMode(true);
                c.sendRunningAllowed(true);
            });
    }

    // A fit check: OK at once when the designs fit the hoop, else the page that says they do not.
    OMState& checkingFit(OMState& s)
    {
        // Used by both branches. The caller adds the transition for evUICEbyOK and so decides
        // where a passed or acknowledged check leads.
        CUICEbyControl& c = m_control;
        addEntry(s, [&c] {
            CUICEbyCombinedDesign* design = c.getCombinedDesign();
            if (design == nullptr || design->doesDesignFitIntoHoop())
            {
                // The check passes without setting a page, so the previous one stays visible until
                // the next state sets its own. A missing design counts as fitting.
                c.postOK();
                return;
            }
            c.setPage(kDoesNotFitPage);
            design->selectDesign(-1);
            design->setStopLayerMode(false);
            c.setDrawerModeEditing();
        });
        return s;
    }

    // The design creation branch: choosing, adding, editing, checking, saving and deleting.
    void buildCreateDesign()
    {
        // Sets up the states below createDesign. editDesign is the hub: most side tasks start
        // there and return to it.
        CUICEbyControl& c = m_control;
        auto& createDesign = static_cast<OMOrState&>(state("createDesign"));
        auto& selectDesign = static_cast<OMOrState&>(state("selectDesign"));
        OMState& editDesign = state("editDesign");
        OMState& newDesign = state("newDesign");
        OMState& addDesign = state("addDesign");
        OMState& saveDesign = state("saveDesign");
        OMState& saving = state("saving");

        // Entered by default, the branch resumes an interrupted stitch-out, edits the designs
        // in the hoop, or lets the user choose a new one.
        addEntry(createDesign, [this, &c, &createDesign, &selectDesign] {
            // Lifts the ban that entering stitchOut had set, and does so before the early return
            // below, hence for aimed entries too.
            CUICEbyControl::setCalibrateAllowed(true);
            // Reads and clears the flag in one step, so it holds for one entry. A transition that
            // names its inner state needs no default, and skipping the rest also avoids the resume
            // check, which changes the design and the EEPROM.
            if (std::exchange(m_aimedAtCreateDesign, false))
                return;
            CUICEbyCombinedDesign* design = c.getCombinedDesign();
            if (design != nullptr && !design->isEmpty())
            {
                // The default is chosen anew on each unaimed entry, so the value from the table
                // serves only until the first one.
                createDesign.setDefault(state("editDesign"));
            }
            // Without a combined design there is nothing to resume into.
            else if (design != nullptr && c.checkResumeSnapshot())
            {
                // The event waits in the queue until editDesign is active, the state that handles
                // it; this is why the default set next must be editDesign.
                c.postStitchOut();
                createDesign.setDefault(state("editDesign"));
            }
            else
            {
                // The new-design selection, whatever selection was left last.
                createDesign.setDefault(selectDesign);
                // Switched off for this entry alone. With history on, a user who last left
                // addDesign would land there although there is no design to add to.
                selectDesign.setHistory(false);
            }
        });
        // The history of the selection is back as soon as the branch chose its sub-state.
        for (const SStateRow& row : kStates)
        {
            // Picks the children of createDesign except selectDesign, and the children of
            // selectDesign. The entry of selectDesign itself is left out: restoring history there
            // would undo the switch before its sub-state is chosen.
            const std::string parent = row.parent;
            if ((parent == "createDesign" && std::string(row.name) != "selectDesign") ||
                parent == "selectDesign")
                addEntry(
                    state(row.name), [&selectDesign] { selectDesign.setHistory(true); }, true);
        }

        createDesign.on<evUICEbySelectTestDesign>([this, &c, &newDesign] {
            m_aimedAtCreateDesign = true;
            transitionTo(newDesign, [&c] { c.openTestDesigns(); });
        });

        // The hoop follows the design and the drawer edits before the editing page shows.
        addEntry(
            editDesign, [&c] { c.setDrawerModeEditing(); }, true);
        // Inserted at the front after the action above and therefore runs before it: first the
        // hoop, then the drawer, then page 6.
        addEntry(
            editDesign, [&c] { c.moveHoopToDesign(); }, true);
        // Loading a design from here replaces the current one without leaving the state. Position
        // reports from the hoop are accepted and ignored, since design changes already make the
        // hoop follow.
        editDesign
            .on<evUICEbyLoadDesign>(
                [&c](evUICEbyLoadDesign& e) { c.loadNewDesign(e.reader, e.entry); })
            .on<evUICEbyChangeThreadBrand>(state("changeThreadBrand"))
            .on<evUICEbyCheckDesignOutline>(state("checkDesignOutline"))
            .on<evUICEbyEndlessEbyFillHoop>(state("endlessEbyFillHoop"))
            .on<evUICEbyStitchOut>(state("stitchOut"))
            .on<evUICEbyAddDesign>(addDesign, [&c] { c.openUserDesigns(); })
            .on<evUICEbySaveDesign>(state("saveDeleteDesign"))
            .on<evUICEbyDesignChanged>([&c] { c.moveHoopToDesign(); })
            .on<evUICEbyChangeStitchSettings>(state("stitchSettings"))
            .on<evUICEbyHoopPosChanged>([] {})
            .on<evUICEbyNewDesign>(newDesign, [&c] { c.openUserDesigns(); });

        // These two belong to the parent, and the sub-state change overrides the OK. In apply
        // nothing overrides them, so both a finished and a failed recalculation end in editDesign.
        state("stitchSettings").on<evUICEbyOK>(editDesign).on<evUICEbyEscape>(editDesign);
        // The first OK confirms the settings and starts the recalculation; the second, posted when
        // that is done, is left to the parent.
        state("change").on<evUICEbyOK>(state("apply"));
        recalculating(state("apply"));

        selectDesign.on<evUICEbyDeleteDesign>(state("createDesign_deleteDesign"));
        // If loading fails, loadNewDesign queues evUICEbyNewDesign. By then editDesign is active,
        // and its handler brings the user back to this selection.
        newDesign
            .on<evUICEbyLoadDesign>(editDesign,
                                    [&c](evUICEbyLoadDesign& e) {
                                        c.setPage(kLoadingPage);
                                        c.loadNewDesign(e.reader, e.entry);
                                    })
            .on<evUICEbySelectCatalogEntry>(
                [&c](evUICEbySelectCatalogEntry& e) { c.openEntryReader(e.entry); });
        // Escape depends on what is in the hoop. With a design there is something to edit, so it
        // leads to editDesign; without one the selection stays in place and the bus is asked to go
        // back to the previous mode.
        state("newDesign_select")
            .on<evUICEbySelectDesignByNumber>(state("newDesign_findByNumber"))
            .on<evUICEbyEscape>([this, &c, &newDesign, &editDesign] {
                CUICEbyCombinedDesign* design = c.getCombinedDesign();
                if (design == nullptr || design->isEmpty())
                    transitionTo(newDesign, [] {
                        if (MSBI::IMsgBus* bus = getModuleBus())
                            bus->sendMsg(new MSBI::CMsgEnterPreviousMode());
                    });
                else
                    transitionTo(editDesign);
            });
        state("newDesign_findByNumber").on<evUICEbyEscape>(state("newDesign_select"));
        // The same steps as in newDesign, but the chosen design joins those in the hoop. A failed
        // load queues evUICEbyAddDesign, which leads from editDesign back here.
        addDesign
            .on<evUICEbyLoadDesign>(editDesign,
                                    [&c](evUICEbyLoadDesign& e) {
                                        c.setPage(kLoadingPage);
                                        c.addDesignFromCatalog(e.reader, e.entry);
                                    })
            .on<evUICEbySelectCatalogEntry>(
                [&c](evUICEbySelectCatalogEntry& e) { c.openEntryReader(e.entry); });
        state("select")
            .on<evUICEbySelectDesignByNumber>(state("findByNumber"))
            .on<evUICEbyEscape>(editDesign);
        state("findByNumber").on<evUICEbyEscape>(state("select"));

        // Opened from the selection, in contrast to deleteDesign, which belongs to saving. The
        // filter hides read-only entries, so only deletable ones are offered.
        addEntry(state("createDesign_deleteDesign"), [&c] {
            c.clearCatalogSelection();
            c.filterWritableEntries(true);
        });
        // On the exit and not on the Escape transition, so the filter is taken off whichever way
        // the state is left.
        addExit(state("createDesign_deleteDesign"), [&c] { c.filterWritableEntries(false); });
        // Picking an entry does not leave the state, so several designs can be deleted one after
        // the other.
        state("createDesign_deleteDesign")
            .on<evUICEbySelectCatalogEntry>(
                [&c](evUICEbySelectCatalogEntry& e) { c.deleteEntryAfterConfirmation(e.entry); })
            .on<evUICEbyEscape>(selectDesign);

        // The default sub-state recalculates the stitches before saveDesign offers a place.
        // Without a catalog openMyDesignFolder queues an Escape, which this state answers by
        // returning to editDesign.
        addEntry(state("saveDeleteDesign"), [&c] {
            if (CUICEbyCombinedDesign* design = c.getCombinedDesign())
            {
                design->selectDesign(-1);
                design->setStopLayerMode(false);
            }
            c.openMyDesignFolder();
            c.filterWritableEntries(true);
        });
        addExit(state("saveDeleteDesign"), [&c] { c.filterWritableEntries(false); });
        // evUICEbyWriteDesign is the last step of saving: it brings the opened writer, and the
        // design is written on the way back to editDesign. saveDesign and saving handle some of
        // these events differently.
        state("saveDeleteDesign")
            .on<evUICEbyError>(editDesign)
            .on<evUICEbyEscape>(editDesign)
            .on<evUICEbyWriteDesign>(
                editDesign, [&c](evUICEbyWriteDesign& e) { c.writeDesign(e.writer, e.entry); });
        // A failed recalculation posts Escape, which is not handled here; the parent then returns
        // to editDesign, so stitches that were not recalculated are not saved.
        recalculating(state("recalculateStitches")).on<evUICEbyOK>(saveDesign);
        saveDesign
            .on<evUICEbySelectCatalogEntry>(
                saving, [&c](evUICEbySelectCatalogEntry& e) { c.overwriteDesign(e.entry); })
            .on<evUICEbySaveDesign>(saving, [&c] { c.saveDesignAsNew(); })
            .on<evUICEbyDeleteDesign>(state("deleteDesign"));
        // The run mode is locked from the moment saving begins. The exit unlocks it after success,
        // error or timeout alike.
        addEntry(saving, [] { sendAllowChangeRunMode(false); });
        addExit(saving, [] { sendAllowChangeRunMode(true); });
        // An error returns to the choice of entry instead of to editing. Escape is swallowed here,
        // since the parent's handler would otherwise leave in the middle of saving.
        saving.on<evUICEbyError>(saveDesign)
            .on<evUICEbyUniqueEntryName>([&c](evUICEbyUniqueEntryName& e) {
                c.createEntry(e.name.c_str(), c.makeEntryProperties());
            })
            .on<evUICEbyEscape>([] {});
        // Clears the selection before the page appears, so the user does not start with an entry
        // already picked for overwriting.
        addEntry(
            state("deleteDesign"), [&c] { c.clearCatalogSelection(); }, true);
        state("deleteDesign")
            .on<evUICEbySelectCatalogEntry>(
                [&c](evUICEbySelectCatalogEntry& e) { c.deleteEntryAfterConfirmation(e.entry); })
            .on<evUICEbyEscape>(saveDesign);

        state("endlessEbyFillHoop").on<evUICEbyEscape>(editDesign);
        // The user's OK starts the recalculation. Its end comes as OK or, if it failed, as Escape,
        // and both lead to editDesign, the latter through the parent.
        state("endlessPrepare").on<evUICEbyOK>(state("endlessEbyFillHoop_recalculateStitches"));
        recalculating(state("endlessEbyFillHoop_recalculateStitches")).on<evUICEbyOK>(editDesign);
        // Leaving the fill, endless embroidery adds its re-hooping markers.
        addExit(state("endlessEbyFillHoop_recalculateStitches"), [&c] {
            // Runs behind abortRecalculation, which was added to the same exit list first, so the
            // markers are made after the recalculation was told to stop. m_endless may be null
            // when endless embroidery is not in use.
            if (c.m_endless != nullptr)
                c.m_endless->createMarkers();
        });

        // A change of the design sends the hoop back to the top left corner, because the corner
        // reached before may no longer be a corner.
        state("checkDesignOutline")
            .on<evUICEbyDesignChanged>([&c] { c.moveHoopToCorner(ECorner::TopLeft); })
            .on<evUICEbyEditDesign>(editDesign);
        addEntry(state("detectHoop"), [&c] {
            if (c.getModelHoop() != nullptr)
                c.getModelHoop()->detectHoop();
        });
        // A reported missing hoop goes straight back to editing here; only a detection that gives
        // no answer in time shows the page of noHoopAttached.
        state("detectHoop")
            .on<evUICEbyHoopMovingNotAllowed>(editDesign)
            .on<evUICEbyNoHoopAttached>(editDesign)
            .on<evUICEbyHoopAttached>(state("checkDesignFitsIntoHoop"));
        checkingFit(state("checkDesignFitsIntoHoop")).on<evUICEbyOK>(state("checkDesignPositions"));
        // Runs before page 12 appears, so the hoop is on its way to the first corner when the user
        // sees the corner buttons.
        addEntry(
            state("checkDesignPositions"),
            [&c] {
                if (CUICEbyCombinedDesign* design = c.getCombinedDesign())
                    design->setStopLayerMode(false);
                c.moveHoopToCorner(ECorner::TopLeft);
                c.setDrawerModeEditing();
            },
            true);
        // The corners can be visited in whatever order the user likes; the state stays active
        // until the outline check is left.
        state("checkDesignPositions")
            .on<evUICEbyCheckDesignTopLeft>([&c] { c.moveHoopToCorner(ECorner::TopLeft); })
            .on<evUICEbyCheckDesignTopRight>([&c] { c.moveHoopToCorner(ECorner::TopRight); })
            .on<evUICEbyCheckDesignBottomLeft>([&c] { c.moveHoopToCorner(ECorner::BottomLeft); })
            .on<evUICEbyCheckDesignBottomRight>([&c] { c.moveHoopToCorner(ECorner::BottomRight); });
        state("changeThreadBrand").on<evUICEbyEscape>(editDesign);
    }

    // A recalculation state: started on entry, stopped on exit.
    OMState& recalculating(OMState& s)
    {
        // The exit action also runs after a normal end. That does no harm, because the progress
        // model has dropped its stop handle by then and abort finds nothing to stop.
        CUICEbyControl& c = m_control;
        addEntry(s, [&c] { c.startRecalculation(); });
        addExit(s, [&c] { c.abortRecalculation(); });
        return s;
    }

    // Static, as it needs only the module's bus; without a bus the request is dropped.
    static void sendAllowChangeRunMode(bool allowed)
    {
        if (MSBI::IMsgBus* bus = getModuleBus())
            bus->sendMsg(new MSBI::CMsgAllowChangeRunMode(allowed));
    }

    // Adds an action to the state's entry (first: before those added so far) or exit.
    void addEntry(OMState& s, std::function<void()> action, bool first = false)
    {
        // The index operator creates an empty list on first use, so a state needs no preparation
        // before it gets actions.
        auto& list = m_entries[&s];
        // Of several actions added with first set, the one added last runs first.
        list.insert(first ? list.begin() : list.end(), std::move(action));
    }
    void addExit(OMState& s, std::function<void()> action)
    {
        m_exits[&s].push_back(std::move(action));
    }

    // The control owns the statechart and destroys it before its other parts, so the reference
    // stays valid.
    CUICEbyControl& m_control;
    // Set by a transition that aims into the design creation from outside it: its entry then
    // leaves the default alone.
    bool m_aimedAtCreateDesign = false;
    // Filled in the constructor and not changed afterwards; the state references captured by the
    // transitions come from here.
    std::map<std::string, OMState*> m_states;
    // The installed handlers run these vectors in place, so the map must live as long as the
    // states can be entered.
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
    // Holds a reference to the control, which drops the receivers in terminate before it deletes
    // itself.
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
        // Passes on the bare reason number; onStitchingStopped turns it into an event.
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
        // Other parameters can arrive through the same receiver and are ignored here. The null
        // check has to come before the id is read.
        if (!message.getParameter().isNull() &&
            message.getParameter()->getId() == PARI::EBY_MOVE_HOOP_WHILE_EDITING)
            m_control.onMoveHoopWhileEditingChanged(message.getParameter());
    }

    // Lets the control change parameters; loadNewDesign uses it to switch monochrome stitching
    // off.
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender change;

private:
    CUICEbyControl& m_control;
};

// ---------------------------------------------------------------------------------------------
// Models

CUICEbyControl::CModelCalibrateAllowed* CUICEbyControl::CModelCalibrateAllowed::getInstance()
{
    // Created on the first call and shared by all callers, since the permission is one for the
    // whole program.
    static CModelCalibrateAllowed instance;
    // From now on setCalibrateAllowed also notifies the model's observers.
    s_calibrateAllowedMade = true;
    return &instance;
}

bool CUICEbyControl::CModelCalibrateAllowed::isEnabled()
{
    // Reads the flag and keeps no copy, so a model made late still shows what was set before it
    // existed.
    return s_calibrateAllowed;
}

CUICEbyControl::CSelectDesignByNumberCB::CSelectDesignByNumberCB(CUICEbyControl* control)
    : m_control(control)
{
    // The pointer is used without a check in both callbacks, so null is ruled out here. The
    // control takes the callback off the number text before destroying it.
    TCSI_ASSERT(control != nullptr);
}

void CUICEbyControl::CSelectDesignByNumberCB::onNumberChanged(float number)
{
    // Called while the number is still being typed: the matching entry is selected but not
    // confirmed, and a number without an entry is not reported yet.
    m_control->selectDesignByNumber(static_cast<int>(number), false);
}

void CUICEbyControl::CSelectDesignByNumberCB::onNumberFinished(float number)
{
    // The finished number confirms the entry, or shows the question marks when there is none.
    m_control->selectDesignByNumber(static_cast<int>(number), true);
}

CUICEbyControl::CModelCounter::CModelCounter(CUICEbyControl* control) : m_control(control)
{
    TCSI_ASSERT(control != nullptr);
}

UIF::IUIFTextProvider* CUICEbyControl::CModelCounter::getTextProvider()
{
    // Made on the first request and kept. It is given the same buffer that update rewrites.
    if (!m_provider)
        m_provider = new UIF::CUIFSimpleTextProvider(m_text, false);
    return m_provider.get();
}

void CUICEbyControl::CModelCounter::update()
{
    // The text is rebuilt before the observers are told, so they do not read the old one.
    buildText(m_text, sizeof m_text);
    notifyObservers();
}

float CUICEbyControl::CModelSkipStitches::getValue()
{
    return static_cast<float>(m_control->getSkipCount());
}

void CUICEbyControl::CModelSkipStitches::setValue(float value)
{
    // Asks for a further skip and does not store the value. With a count of 5, setting 10 moves on
    // by 10, and the count becomes 15 once the machine has reported the new stitch.
    m_control->postSkipStitches(static_cast<int>(value));
}

void CUICEbyControl::CModelSkipStitches::buildText(char* text, size_t size)
{
    std::snprintf(text, size, "%d", static_cast<int>(getValue()));
}

float CUICEbyControl::CModelTotalRemainingStitches::getMaximum()
{
    CUICEbyCombinedDesign* design = m_control->getCombinedDesign();
    // Without a design the maximum is 0, so the models need no separate empty state.
    return design != nullptr ? static_cast<float>(design->getStitchCount(nullptr)) : 0.0f;
}

float CUICEbyControl::CModelTotalRemainingStitches::getValue()
{
    // With 1000 stitches and index 250 this gives 750.
    return getMaximum() - static_cast<float>(m_control->getCurrentStitchIndex());
}

void CUICEbyControl::CModelTotalRemainingStitches::buildText(char* text, size_t size)
{
    // Shows the stitch counted from one: index 250 of 1000 reads "251/1000".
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
    // The layer is derived from the current stitch and not from the selected layer, so the figures
    // follow the stitching. For a layer that starts at stitch 300 with 200 stitches, stitch 349
    // leaves 200 - 49 = 151 and reads "50/200".
    const int index = design->getStopLayerOfStitch(m_control->getCurrentStitchIndex());
    layer.first = design->getStitchesBeforeStopLayer(index);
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
    // Only the highlighted look gets the thread colour. It is set at each drawing because the
    // current stop layer may have changed since the last one.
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
    // Gives the text its content at once; later updates come when the control's time changes.
    update();
}

void CUICEbyControl::CModelRemainingTime::update()
{
    // The getter is a member pointer passed in by the derived class, so the total and the layer
    // time share this code.
    const int minutes = (m_control->*m_minutes)();
    // Zero and negative values read "<1 min.", so the display does not claim that no time is left;
    // 12 reads "12 min.".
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
    // A positive value acts as a toggle: setting 1 while the tutorial is active turns it off, and
    // setting it again turns it on. Zero or less turns it off in either case.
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
    // Kept for the display until the work reports that it has finished.
    m_percent = percent;
    notifyObservers();
}

void CUICEbyControl::CModelRecalculateStitchesProgress::finished(bool ok)
{
    // Dropped first: the posted event leaves the recalculation state, whose exit calls abort, and
    // that must not reach work that has already ended.
    m_stopHandle = nullptr;
    m_percent = 0;
    notifyObservers();
    // The result drives the statechart: OK means the stitches are ready, Escape that the work
    // failed or was stopped. The waiting state decides what follows.
    if (ok)
        m_control->postOK();
    else
        m_control->postEscape();
}

void CUICEbyControl::CModelRecalculateStitchesProgress::abort()
{
    // The handle is null before a recalculation starts and after it has finished, so a call at
    // such a time does nothing.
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
    // 0 means no basting; 1 and 2 are the two ways of adding it, where 2 follows the hoop, as
    // receive shows.
    return static_cast<float>(lastNumber(PARI::EBY_INSERT_BASTING_STITCHES).value_or(0));
}

void CUICEbyControl::CModelAddBastingStitches::setValue(float value)
{
    // The model keeps no value of its own. It sends the change and the request to save, and the
    // published parameter comes back through receive.
    static_cast<void>(
        m_change.sendLong(PARI::EBY_INSERT_BASTING_STITCHES, static_cast<int32_t>(value)));
    m_save.send();
}

void CUICEbyControl::CModelAddBastingStitches::receive(const PARI::CMsgPARParameterChanged&)
{
    // Reads the last published value instead of the message. 1 and 2 add the stitches, other
    // values, including a missing one, remove them. The events have an effect only while stitching
    // is stopped.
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
    // Setting the present value again must not send anything, otherwise the parameter would be
    // saved and the stitches resequenced for nothing.
    if (on == isHighlighted())
        return;
    static_cast<void>(m_change.sendBool(PARI::EBY_RESEQUENCE_COLOR_LAYERS, on));
    m_save.send();
}

void CUICEbyControl::CModelResequenceColorLayers::setDefaultValue(float)
{
    CUICEbyCombinedDesign* design = m_control->getCombinedDesign();
    // The argument is not used: this call recomputes whether the switch is shown, depending on
    // whether the design has colour layers to combine. prepareStitchOut calls it for this purpose,
    // and the switch keeps its value.
    m_visible = design != nullptr && design->canResequenceColorLayers();
    notifyObservers();
}

void CUICEbyControl::CModelResequenceColorLayers::receive(const PARI::CMsgPARParameterChanged&)
{
    // The event is taken in stitchStopped; in other states the new value waits in the parameter
    // until prepareStitchOut reads it.
    m_control->postResequenceColorLayers(
        lastNumber(PARI::EBY_RESEQUENCE_COLOR_LAYERS).value_or(0) != 0);
    notifyObservers();
}

// ---------------------------------------------------------------------------------------------
// The control

void CUICEbyControl::setCalibrateAllowed(bool allowed)
{
    // Stored before the observers are told, as they read it back through isEnabled.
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
    // The range is set before the first value, so that pages from 0 to kLastPage are accepted.
    m_selector->setMaximum(static_cast<float>(kLastPage));
    m_selector->setValue(static_cast<float>(kNoPage));
}

CUICEbyControl::~CUICEbyControl()
{
    // The statechart goes first: nothing it still holds may reach the parts below.
    m_statechart.reset();
    // Still set if the control goes without having been de-initialized; the hoop and the design
    // would then keep a pointer to a destroyed object.
    if (m_callbacksRegistered)
    {
        if (m_hoop)
            m_hoop->removeHoopCB(this);
        if (m_combinedDesign)
            m_combinedDesign->removeDesignCB(this);
    }
    // The handler's base leaves the bus, if the bus is still there.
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
    // Pure mapping without side effects; onStitchingStopped turns the result into events or a
    // question to the user.
    switch (reason)
    {
    case 0:
    case 1:
        // Both reasons mean the end of a layer. Reason 1 on the last layer gives DesignFinished,
        // on an earlier one LayerFinished.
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
    // The parts are created before the base class goes on. They take a plain pointer to the
    // control, which releases them in terminate.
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
    // The texts are built once here, so the displays have content before the first stitch is
    // reported.
    m_skip->update();
    updateTotalStitchModels();
    return UICI::IUIThing::createThings();
}

void CUICEbyControl::initialize(UICI::CUIConfirmationPtr handle)
{
    // Only queues the request. The work is done by initializeControl, on the statechart's thread
    // and in its turn among the events.
    post(new evUICEbyInitialize(handle));
}

void CUICEbyControl::deInitialize(UICI::CUIConfirmationPtr handle)
{
    post(new evUICEbyDeInitialize(handle));
}

bool CUICEbyControl::setThread(OMThread* thread)
{
    // The thread must be known before the behaviour starts. A repeated call changes the thread but
    // does not start the statechart a second time.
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
    // Tells the handler what it wants to receive before it joins the bus.
    setSubscription(MSBI::CMsgEbyLoadStitchData::ID, true);
    registerAtMsgBus(1);
    if (m_receivers)
        m_receivers->subscribe(PARI::EBY_MOVE_HOOP_WHILE_EDITING, true);
    // Guards against registering twice, and tells both deInitializeControl and the destructor
    // whether there is something to remove.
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
    // The design manager works on the statechart's thread; deInitializeControl takes the thread
    // away from it again.
    if (UEPI::IUepMGR* designs = UEPI::IUepMGR::getInstance())
        designs->setWorkerThread(m_statechart->getThread());
    // Comes last, so the confirmation is passed on only when the control is ready.
    UICI::IUIThing::initialize(handle);
}

void CUICEbyControl::deInitializeControl(const UICI::CUIConfirmationPtr& handle)
{
    // At shutdown the bus may be gone before this control, and there is then nothing to leave.
    if (isRegistered() && MSBI::IMsgBusMGR::findMsgBus() != nullptr)
        unregisterFromMsgBus();
    if (m_callbacksRegistered)
    {
        if (m_hoop)
            m_hoop->removeHoopCB(this);
        if (m_combinedDesign)
            m_combinedDesign->removeDesignCB(this);
        // Cleared so that a later initialization registers again and the destructor does not
        // remove the callbacks twice.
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
    // The text must forget the callback before m_numberCB is destroyed further down.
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
    m_drawer = nullptr;
    // The object ends here; neither the caller nor this method may touch a member afterwards.
    delete this;
}

void CUICEbyControl::post(OMEvent* event)
{
    // The common way into the statechart: events are taken in the order they were queued, and a
    // refused one is treated as a program error because a state might wait for it for ever.
    if (!m_statechart->send(event))
        TCSI_FAIL("the embroidery control's queue refused an event");
}

void CUICEbyControl::dispatchMsg(MSBI::IMsg& message)
{
    // The event holds a reference on the message until it is taken or dropped.
    post(new evUICEbyDispatchMsg(RcHandle<MSBI::IMsg>(&message)));
}

void CUICEbyControl::handle(MSBI::CMsgEbyLoadStitchData& message)
{
    // Queues the load instead of doing it, so the active state decides: newDesign and editDesign
    // replace the design, addDesign adds to it.
    post(new evUICEbyLoadDesign(message.getReader(), message.getEntry()));
}

void CUICEbyControl::postAddBastingStitches(bool alongHoop)
{
    // Like the other post methods below, this only queues an event; if the active state and its
    // parents have no handler for it, the call has no effect.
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
    // Where this leads depends on the state: from the selection to createDesign_deleteDesign, from
    // saveDesign to deleteDesign.
    post(new evUICEbyDeleteDesign());
}
void CUICEbyControl::postEditDesign()
{
    post(new evUICEbyEditDesign());
}
void CUICEbyControl::postEndlessEbyFillHoop()
{
    // In editDesign this starts filling the hoop, while in an idle or finished stitch-out it
    // enters endlessEmbroidery, and from there it leads out again.
    post(new evUICEbyEndlessEbyFillHoop());
}
void CUICEbyControl::postEscape()
{
    // Also used by the control itself to report a failed step, such as a recalculation that did
    // not finish.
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
    // Not just the user's confirmation: a passed fit check and a recalculation that is done or not
    // needed use it to move the statechart on.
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
    // In editDesign it opens the saving branch; in saveDesign the same event saves under a new
    // name.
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
    // A negative count goes back. In stitchStopped the event only opens skippingStitches, where
    // the next one is carried out.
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
        // Asked when the message arrives, not when the event is taken, since the layer selection
        // may have moved on by then.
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
        // The hoop exchange needs the user's decision, so this reason is not turned into an event
        // directly. Confirming sends the hoop to the exchange position and counts as a stop by the
        // user; declining leads to skippingStitches like a broken thread.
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
    // Outside editDesign the hoop belongs to other work, such as the outline check or stitching,
    // and must not move because of this setting.
    if (!isInState("editDesign") || !m_hoop)
        return;
    const std::optional<int32_t> value = numberOf(parameter);
    if (!value)
        return;
    if (*value != 0)
    {
        // Switched on: the hoop returns to where it was before it was parked and then goes to the
        // design.
        m_hoop->moveToStoredPosition(true);
        moveHoopToDesign();
    }
    else
    {
        // The position is stored before the hoop moves away; in the reverse order the exchange
        // position would be stored and the way back lost.
        m_hoop->storePosition();
        m_hoop->moveHoopToExchangePosition();
    }
}

void CUICEbyControl::visitEntry(const PCC::CCatalogEntryConstHandle& entry)
{
    // Picking an entry can mean loading, overwriting or deleting, so the choice is left to the
    // active state.
    post(new evUICEbySelectCatalogEntry(PCC::writable(entry)));
}

void CUICEbyControl::visitFolder(const PCC::CCatalogFolderConstHandle& folder)
{
    // Opening a folder changes what is listed but not the state, so it is done at once and needs
    // no event.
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
    // The user's own folder is sorted by the number property in descending order; other folders
    // use no property and ascending order.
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
    // A separate synchronous catalog reads the file at once and leaves the one the user browses in
    // its folder.
    SDDI::CSynchronousStorageDeviceCatalog catalog(device, folder);
    // A file that cannot be opened gives a null thumbnail, as does a missing device, entry or
    // design; the caller has to expect that.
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
    // Done directly, without an event, so a new hoop size takes effect in whichever state is
    // active.
    if (m_combinedDesign)
        m_combinedDesign->centreInHoop(nullptr);
}

void CUICEbyControl::onDesignChanged(bool geometryChanged)
{
    // A stitch index fits only the geometry it was counted in. Changes made outside editDesign,
    // such as basting for the stitch-out, do not forget it here.
    if (geometryChanged && isInState("editDesign"))
        clearResumeIndex();
    // A pending event already stands for this change.
    if (evUICEbyDesignChanged::getPoolUsedCount() == 0)
        post(new evUICEbyDesignChanged());
}

void CUICEbyControl::onCurrentStitchChanged(int previousStitch, int newStitch, int stitchDelta)
{
    // Skipping by pointing at a stitch: the event is taken in skippingStitches and is without
    // effect elsewhere.
    post(new evUICEbyNearestStitchSelected(previousStitch, newStitch, stitchDelta));
}

void CUICEbyControl::onCurrentStopLayerChanged(int previousStopLayer, int newStopLayer)
{
    // While a design is edited the layer selection is only a display matter, so no hoop move is
    // queued for it.
    if (isInState("readyToStitch"))
        post(new evUICEbyStopLayerSelected(previousStopLayer, newStopLayer));
}

void CUICEbyControl::moveHoopToDesign()
{
    if (!m_hoop || !m_combinedDesign)
        return;
    // The hoop moves unless the setting forbids it, and the setting counts only in editDesign. If
    // it was not published, the hoop moves too.
    bool moveHoop = true;
    if (isInState("editDesign"))
        if (const std::optional<int32_t> value = lastNumber(PARI::EBY_MOVE_HOOP_WHILE_EDITING))
            moveHoop = *value != 0;
    int x = 0;
    int y = 0;
    m_combinedDesign->getCurrentPosition(x, y);
    // With moving switched off, the position is only set in the hoop model, the same call that
    // takes over positions reported by the machine.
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
    // The selection follows each typed digit; only a confirmed number goes on to clear the text or
    // report a miss.
    const SDDI::CEntryHandle found = catalog->selectListedEntry(key, confirm);
    if (!confirm || !m_numberText)
        return;
    if (!found.isNull())
    {
        m_numberText->clear();
        return;
    }
    m_numberText->setText("???");
    // The question marks vanish with the next digit, so the user need not delete them first.
    m_numberText->setClearOnNextInput();
}

void CUICEbyControl::setSkipCount(int count)
{
    // Cleared before the comparison on purpose: if a move ends at an unchanged count, the flag
    // would otherwise stay set and block skipBy and undoSkip.
    m_skipMovePending = false;
    if (count == m_skipCount)
        return;
    m_skipCount = count;
    if (m_skip)
        m_skip->update();
}

void CUICEbyControl::setCurrentStitchIndex(int index)
{
    // Status reports repeat, so unchanged values do not rebuild the texts; the setters for the
    // remaining times work in the same way.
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
    // Throws for an unknown name, whereas findState returns null.
    m_statechart->enter(name);
}

const OMState* CUICEbyControl::findState(const std::string& name) const
{
    return m_statechart->find(name);
}

bool CUICEbyControl::isInState(const std::string& name) const
{
    const OMState* state = findState(name);
    // True for an enclosing state too: readyToStitch is active while stitching runs as well as
    // when it is stopped. An unknown name counts as not active.
    return state != nullptr && state->isActive();
}

void CUICEbyControl::setEventObserver(std::function<void(const OMEvent&)> observer)
{
    m_statechart->observer = std::move(observer);
}

void CUICEbyControl::clearResumeIndex()
{
    // A quick way out for the frequent design changes during editing: once the index is forgotten,
    // the EEPROM is not touched again.
    if (m_resumeIndex < 0)
        return;
    m_resumeIndex = -1;
    FSAI::IEepromDevice::CAcquire eeprom;
    int stored = -1;
    // Writes only if a valid index is stored, which spares the EEPROM a needless write.
    if (eeprom->readHeaderWord(kResumeIndexWord, stored) && stored >= 0)
        eeprom->writeHeaderWord(kResumeIndexWord, -1);
}

bool CUICEbyControl::checkResumeSnapshot()
{
    m_resumeIndex = -1;
    {
        // The inner block ends the acquisition before the snapshot is restored and before the
        // EEPROM is acquired again below.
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
        // Both conditions are needed: the restore must succeed and must have brought back designs.
        // The flag is passed by address and read only after the call.
        resumed = m_combinedDesign->restoreSavedSnapshot(&designsRestored) != -1 && designsRestored;
    }
    if (!resumed && m_resumeIndex >= 0)
    {
        // Without the designs it was meant for, the index would start the next design in its
        // middle.
        FSAI::IEepromDevice::CAcquire eeprom;
        eeprom->writeHeaderWord(kResumeIndexWord, -1);
    }
    // After a failed resume the member agrees with the cleared EEPROM word, so prepareStitchOut
    // starts at stitch 0.
    if (!resumed)
        m_resumeIndex = -1;
    return resumed;
}

// ---------------------------------------------------------------------------------------------
// Design creation

void CUICEbyControl::openUserDesigns()
{
    UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
    // A card or the user designs already open stay as they are, and the user keeps the folder
    // being browsed.
    if (catalog == nullptr || isDevice(catalog, kUserDesigns) || isDevice(catalog, kCard))
        return;
    catalog->acquireDevice(kUserDesigns, PARI::CParameterPtr(), true);
}

void CUICEbyControl::openTestDesigns()
{
    if (UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog())
        catalog->acquireDevice(kTestDesigns, PARI::CParameterPtr(), true);
}

void CUICEbyControl::openMyDesignFolder()
{
    UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
    if (catalog == nullptr)
    {
        // Saving makes no sense without a catalog; the Escape takes saveDeleteDesign back to
        // editDesign.
        postEscape();
        return;
    }
    if (!isDevice(catalog, kMyDesignFolder) && !isDevice(catalog, kCard))
        catalog->acquireDevice(kMyDesignFolder, PARI::CParameterPtr(), true);
}

void CUICEbyControl::loadNewDesign(const SDDI::CReaderHandle& reader,
                                   const SDDI::CEntryHandle& entry)
{
    // The first argument is true here and false in addDesignFromCatalog: this is the call that
    // replaces what is in the hoop.
    if (!m_combinedDesign || m_combinedDesign->loadAndAddDesign(true, reader, entry, 0) == nullptr)
    {
        // The event is taken in editDesign, which leads back to the selection, now without the
        // entry that failed.
        postNewDesign();
        clearCatalogSelection();
        return;
    }
    if (m_receivers)
        static_cast<void>(
            m_receivers->change.sendBool(PARI::EBY_MONOCHROME_STITCHING_IS_ACTIVATED, false));
    // A new design starts with its own layer order, so the setting of the previous one is switched
    // off.
    if (m_resequence)
        m_resequence->setValue(0.0f);
    // The stored index counted stitches of the former design and would start the new one at a
    // random place.
    clearResumeIndex();
}

void CUICEbyControl::addDesignFromCatalog(const SDDI::CReaderHandle& reader,
                                          const SDDI::CEntryHandle& entry)
{
    if (m_combinedDesign && m_combinedDesign->loadAndAddDesign(false, reader, entry, 0) != nullptr)
        return;
    // Leads from editDesign back to addDesign, so the user can pick another entry.
    postAddDesign();
    clearCatalogSelection();
    clearResumeIndex();
}

bool CUICEbyControl::checkStorageSpace(const SDDI::CEntryHandle& overwritten)
{
    UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
    SDDI::ILogicDevice* device = catalog != nullptr ? catalog->getDevice() : nullptr;
    bool allowed = false;
    if (device != nullptr)
    {
        // Twice the stitch count is what a design file takes at the most.
        const double free = device->getFreeSpace();
        const double needed =
            2.0 * (m_combinedDesign ? m_combinedDesign->getStitchCount(nullptr) : 0);
        // Overwriting gives back the old file's space. With 10000 stitches 20000 is needed: 15000
        // free plus 8000 from the old entry leaves 3000 and is allowed, while a new entry would
        // fall 5000 short. If the device reports no free space at all, overwriting is refused too.
        const double kept = overwritten.isNull() ? 0.0 : overwritten->getSize();
        allowed = free > 0.0 && free + kept - needed > 0.0;
    }
    if (!allowed)
    {
        if (MSBI::IMsgBus* bus = getModuleBus())
            bus->sendMsg(new MSBI::CMsgUIMessageBox(kNoStorageSpaceText, kNoStorageSpaceKey));
        // Brings the statechart from saving back to saveDesign; the callers need not report the
        // refusal themselves.
        post(new evUICEbyError());
    }
    return allowed;
}

SDDI::CNodePropertySetHandle CUICEbyControl::makeEntryProperties()
{
    SDDI::CNodePropertySetHandle properties(new SDDI::CNodePropertySet());
    if (m_combinedDesign)
    {
        PARI::CParameterPtr thumbnail;
        m_combinedDesign->createThumbnail(thumbnail, 0, 0, nullptr, true);
        if (!thumbnail.isNull())
            properties->addParameter(thumbnail);
        PARI::CParameterPtr threads;
        m_combinedDesign->getThreadList(threads);
        if (!threads.isNull())
            properties->addParameter(threads);
    }
    // Written for every saved design, because filterWritableEntries looks for this property with
    // the value false. Without it the user's own designs would be missing from the lists for
    // overwriting and deleting.
    properties->addParameter(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_CATALOG_IS_READ_ONLY, new PARI::CVariant(false))));
    return properties;
}

// The box that shows an entry's name and thumbnail; whether the user confirmed.
bool CUICEbyControl::confirmEntry(const SDDI::CEntryHandle& entry)
{
    PARI::CParameterHandle thumbnail;
    const PARI::CParameterPtr property = entry->getProperty(PARI::TAV_THUMBNAIL);
    if (!property.isNull())
        thumbnail = PARI::CParameterHandle(PARI::CParameter::clone(property.get()));
    return UICUtil::IUIWinMsgBox::showMessageBox(kEntryBox, entry->getName().c_str(), thumbnail) ==
           UICUtil::IUIWinMsgBox::kConfirmed;
}

void CUICEbyControl::deleteEntryAfterConfirmation(const SDDI::CEntryHandle& entry)
{
    if (entry.isNull())
        return;
    if (confirmEntry(entry))
        deleteEntry(entry->getName().c_str());
    // Done whatever the answer was, so neither a deleted nor a spared entry stays selected.
    clearCatalogSelection();
}

void CUICEbyControl::overwriteDesign(const SDDI::CEntryHandle& entry)
{
    if (entry.isNull())
        return;
    // Space is checked before the user is asked, so nobody confirms an overwrite that cannot be
    // carried out.
    if (checkStorageSpace(entry))
    {
        if (confirmEntry(entry))
            overwriteEntry(entry, makeEntryProperties());
        else
            post(new evUICEbyError());
    }
    clearCatalogSelection();
}

void CUICEbyControl::saveDesignAsNew()
{
    // A null entry means that no space is freed. The name comes back through onUniqueEntryName,
    // and saving then creates the entry.
    if (checkStorageSpace(SDDI::CEntryHandle()))
        makeUniqueEntryName();
}

void CUICEbyControl::writeDesign(const SDDI::CWriterHandle& writer, const SDDI::CEntryHandle& entry)
{
    // Called on the way from saving to editDesign, so a failure is only reported; the user has to
    // start saving again from there.
    if (m_combinedDesign && m_combinedDesign->writeToWriter(writer))
        return;
    // A design the device did not keep (full, removed, read-only) must not look saved.
    traceWarning("the design could not be written to " +
                 (entry.isNull() ? std::string("?") : entry->getName()));
    if (MSBI::IMsgBus* bus = getModuleBus())
        bus->sendMsg(new MSBI::CMsgUIMessageBox(kNoStorageSpaceText, kNoStorageSpaceKey));
}

void CUICEbyControl::moveHoopToCorner(ECorner corner)
{
    if (!m_hoop || !m_combinedDesign)
        return;
    UEPI::CRect rect;
    m_combinedDesign->getDesignRect(rect, m_combinedDesign->getSelectedDesign());
    // The corner is split into two choices: TopRight is not left but top, which gives rect.right
    // and rect.top.
    const bool left = corner == ECorner::TopLeft || corner == ECorner::BottomLeft;
    const bool top = corner == ECorner::TopLeft || corner == ECorner::TopRight;
    m_hoop->moveHoopTo(left ? rect.left : rect.right, top ? rect.top : rect.bottom);
}

void CUICEbyControl::startRecalculation()
{
    if (m_combinedDesign && m_progress && m_combinedDesign->needsRecalculation())
    {
        setPage(kRecalculationPage);
        // The handle allows the state's exit action to stop the work; the progress model also
        // receives the result.
        m_progress->setStopHandle(m_combinedDesign->recalculateStitchData(m_progress.get()));
        return;
    }
    // With nothing to recalculate a handle from earlier must not remain, and the OK lets the state
    // pass as if the work had been done.
    if (m_progress)
        m_progress->setStopHandle(nullptr);
    postOK();
}

void CUICEbyControl::abortRecalculation()
{
    if (m_progress)
        m_progress->abort();
}

void CUICEbyControl::setDrawer(CUICEbyDrawer* drawer)
{
    if (drawer != m_drawer.get())
        m_drawer = drawer;
}

void CUICEbyControl::setDrawerModeEditing()
{
    if (m_drawer)
        m_drawer->setDrawerMode(0);
}

void CUICEbyControl::clearCatalogSelection()
{
    // A value of -1 stands for no selected entry.
    if (UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog())
        catalog->setValue(-1.0f);
}

void CUICEbyControl::filterWritableEntries(bool on)
{
    UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
    if (catalog == nullptr)
        return;
    // Switching the filter off means passing a null parameter; switching it on demands that the
    // read-only property is false.
    catalog->setFilterParameters(
        on ? PARI::CParameterPtr(
                 new PARI::CParameter(PARI::TAV_CATALOG_IS_READ_ONLY, new PARI::CVariant(false)))
           : PARI::CParameterPtr());
}

// ---------------------------------------------------------------------------------------------
// Stitch-out

CUICEbyCombinedDesign* CUICEbyControl::stitchingDesign() const
{
    CUICEbyCombinedDesign* design = m_combinedDesign.get();
    // The stitch-out methods search for stitches inside the hoop, so a design without a hoop model
    // is treated like no design.
    return design != nullptr && design->getHoopModel() != nullptr ? design : nullptr;
}

void CUICEbyControl::sendMoveToStitch(int x, int y, int stitch)
{
    if (MSBI::IMsgBus* bus = getModuleBus())
        bus->sendMsg(
            new MSBI::CMsgEbyMoveHoopToAndSetStitchIndex(x, y, static_cast<uint32_t>(stitch)));
}

void CUICEbyControl::sendRunningAllowed(bool allowed)
{
    // Remembered even when there is no bus to send the permission over.
    m_runningAllowed = allowed;
    if (MSBI::IMsgBus* bus = getModuleBus())
        bus->sendMsg(new MSBI::CMsgEbyRunningAllowed(allowed));
}

void CUICEbyControl::resetCounters()
{
    // The remaining times are reset with the stitch index because they belong to it; the next
    // status report fills them again.
    setCurrentStitchIndex(0);
    setTotalRemainingTime(0);
    setLayerRemainingTime(0);
}

void CUICEbyControl::setDrawerMode(int mode)
{
    if (m_drawer)
        m_drawer->setDrawerMode(mode);
}

void CUICEbyControl::prepareStitchOut()
{
    CUICEbyCombinedDesign* design = stitchingDesign();
    // Taken before colours are combined and basting is added, so finishStitchOut and
    // resequenceWhileStopped can return to the designs as they were edited.
    if (design != nullptr)
        design->saveSnapshot();
    if (m_resequence)
    {
        // Refreshes whether the switch is shown for these designs; the 0 passed does not turn it
        // off.
        m_resequence->setDefaultValue(0.0f);
        if (design != nullptr && m_resequence->getValue() > 0.0f)
            design->combineEqualColours();
    }
    resetCounters();
    setSkipCount(0);
    // An interrupted stitch-out goes on where it stopped, but only over the designs it stopped
    // in: the index is kept only from a resumed snapshot or a stopped stitch-out of these
    // designs on, and any change of them forgot it.
    const bool resumable = m_resumeIndex >= 0;
    int stored = -1;
    // Cleared after the line above has read it; it is set again only if the stored index proves
    // usable.
    m_resumeIndex = -1;
    if (FSAI::IEepromDevice::hasInstance())
    {
        FSAI::IEepromDevice::CAcquire eeprom;
        // A failed read counts as no stored index, whatever the variable may hold by then.
        if (!eeprom->readHeaderWord(kResumeIndexWord, stored))
            stored = -1;
    }
    if (m_endless != nullptr)
        m_endless->selectReferenceLinkPoint(0);
    bool resumes = false;
    if (design != nullptr)
    {
        const int basting = m_addBasting ? static_cast<int>(m_addBasting->getValue()) : 0;
        if (basting > 0)
            design->addBastingStitches(basting == 2);
        // Checked after basting was added, so the limit is the stitch count of what will be sent.
        // For 5000 stitches, 0 to 4999 are accepted.
        resumes = resumable && stored >= 0 && stored < design->getStitchCount(nullptr);
    }
    int start = 0;
    if (resumes)
    {
        start = stored;
        m_resumeIndex = stored;
        // Treats the part already stitched as skipped. After a resume at 1200, an undo in
        // skippingStitches can therefore go back to 1200 - 1200 = 0.
        setSkipCount(start);
    }
    else if (stored >= 0)
    {
        // An index that was not used would otherwise be found again by a later stitch-out of other
        // designs.
        FSAI::IEepromDevice::CAcquire eeprom;
        eeprom->writeHeaderWord(kResumeIndexWord, -1);
    }
    if (design != nullptr)
    {
        // The machine gets the designs as a whole, so no single one is selected; the start stitch
        // is set before the data is sent.
        design->selectDesign(-1);
        design->setCurrentStitchIndex(start);
        design->setStopLayerMode(true);
    }
    setDrawerMode(1);
    if (design != nullptr && design->sendStitchData(start))
    {
        updateTotalStitchModels();
        // Only now may the machine run, after it has been given its stitches.
        sendRunningAllowed(true);
    }
    else
    {
        // Nothing to stitch inside the hoop.
        postEditDesign();
    }
}

void CUICEbyControl::finishStitchOut()
{
    // First of all, so the machine cannot start on data that is about to be withdrawn.
    sendRunningAllowed(false);
    if (MSBI::IMsgBus* bus = getModuleBus())
    {
        MSBI::CMsgEbyInitializeStitchData::CData end(1);
        end.setByte2(0, 3);
        bus->sendMsg(new MSBI::CMsgEbyInitializeStitchData(end));
    }
    // Lets the same designs go on from here if the user returns to the stitch-out unchanged; a
    // geometry change in editDesign clears it.
    m_resumeIndex = m_currentStitchIndex;
    CUICEbyCombinedDesign* design = stitchingDesign();
    if (design != nullptr)
    {
        // Read before the snapshot is restored, which may change the design's current stitch.
        const int reached = std::max(0, design->getCurrentStitchIndex());
        // The designs as the stitch-out found them, from what it kept in memory: the files may
        // not have been written.
        design->restoreSavedSnapshot();
        design->removeBastingStitches();
        design->selectDesign(-1);
        design->setStopLayerMode(false);
        // Looks for the next start stitch from the place reached and, if there is none, from the
        // beginning; with none at all the index is left alone.
        int start = design->findStartStitch(reached, true);
        if (start == -1)
            start = design->findStartStitch(0, true);
        if (start != -1)
            design->setCurrentStitchIndex(start);
    }
    setDrawerMode(0);
}

void CUICEbyControl::takeStitchingStatus(int stitchIndex, int x, int y, int remainingLayerTime,
                                         int remainingTotalTime)
{
    // Only a requested skip changes the count, not ordinary stitching. It uses the stitch really
    // reached: asked for 150 from 100 but reported at 152, the count grows by 52. It must come
    // before the index is updated, or the difference would be 0.
    if (m_skipMovePending)
        setSkipCount(m_skipCount + (stitchIndex - m_currentStitchIndex));
    setCurrentStitchIndex(stitchIndex);
    if (m_combinedDesign)
        m_combinedDesign->setCurrentStitchIndex(stitchIndex);
    // The hoop is already there; the model only takes over the reported position and orders no
    // move.
    if (m_hoop)
        m_hoop->setPosition(x, y);
    setTotalRemainingTime(remainingTotalTime);
    setLayerRemainingTime(remainingLayerTime);
}

void CUICEbyControl::skipBy(int count)
{
    CUICEbyCombinedDesign* design = stitchingDesign();
    // Until the machine has reported the last skip, the current index is out of date, so further
    // requests are ignored and not added up.
    if (m_skipMovePending || count == 0 || design == nullptr)
        return;
    // Going back stops at the beginning: 20 back from stitch 5 gives 0.
    const int target = std::max(0, m_currentStitchIndex + count);
    // The search goes on in the direction of the skip, so a step back cannot end up ahead of its
    // target. If nothing is found, nothing has changed.
    const int start = design->findStartStitch(target, count > 0);
    if (start == -1)
        return;
    // Stays set until the next status report, where takeStitchingStatus adds the distance and
    // clears it through setSkipCount.
    m_skipMovePending = true;
    int x = 0;
    int y = 0;
    design->getStitchPosition(start, x, y);
    sendMoveToStitch(x, y, start);
}

void CUICEbyControl::undoSkip()
{
    CUICEbyCombinedDesign* design = stitchingDesign();
    if (m_skipMovePending || m_skipCount == 0 || design == nullptr)
        return;
    // With stitch 152 reached and 52 skipped, this returns to 100.
    const int target = m_currentStitchIndex - m_skipCount;
    // The count is cleared and no move is marked as pending, so the report of the way back does
    // not count as a new skip.
    setSkipCount(0);
    const int start = design->findStartStitch(target, true);
    if (start == -1)
        return;
    int x = 0;
    int y = 0;
    design->getStitchPosition(start, x, y);
    sendMoveToStitch(x, y, start);
}

void CUICEbyControl::goToStopLayer(int previousLayer, int newLayer)
{
    CUICEbyCombinedDesign* design = stitchingDesign();
    if (design == nullptr)
        return;
    UIF::CUIFValueModel* layers = design->getModelStopLayerSelector();
    // An equal layer, such as the (0, 0) sent after a finished design, searches forward.
    const int step = previousLayer <= newLayer ? 1 : -1;
    auto startOfLayer = [design](int layer) {
        return design->findStartStitch(design->getFirstStitchOfStopLayer(layer), true);
    };
    int wanted = newLayer;
    int found = startOfLayer(wanted);
    // A layer without a start stitch inside the hoop is passed over in the direction of the
    // selection; beyond the ends the stitch-out starts again from its beginning.
    while (found == -1 || design->getStopLayerOfStitch(found) != wanted)
    {
        // If layer 2 lies outside the hoop, the search from its first stitch ends in layer 3. That
        // does not match the wanted layer, so the loop goes on to 3 and accepts it there.
        wanted += step;
        if (layers == nullptr || wanted > static_cast<int>(layers->getMaximum()) ||
            wanted < static_cast<int>(layers->getMinimum()))
        {
            found = design->findStartStitch(0, true);
            break;
        }
        found = startOfLayer(wanted);
    }
    // Without a start stitch anywhere in the hoop no move is sent, but the skip count is still
    // reset.
    if (found != -1)
    {
        design->setCurrentStitchIndex(found);
        // Set at once and not left to the next report, so the displays show the chosen layer
        // immediately.
        setCurrentStitchIndex(found);
        int x = 0;
        int y = 0;
        design->getCurrentPosition(x, y);
        sendMoveToStitch(x, y, found);
    }
    // A skip counted from the old place means nothing after a jump to another layer.
    setSkipCount(0);
}

void CUICEbyControl::goToNextStitchInHoop()
{
    CUICEbyCombinedDesign* design = stitchingDesign();
    // Searches from the stitch after the one that lies outside the hoop, since starting at that
    // one would only stop again.
    const int start =
        design != nullptr ? design->findStartStitch(design->getCurrentStitchIndex() + 1, true) : -1;
    if (start == -1)
    {
        // The rest of the design lies outside the hoop, so the stitch-out ends and the user
        // returns to editing.
        postEditDesign();
        return;
    }
    design->setCurrentStitchIndex(start);
    setCurrentStitchIndex(start);
    int x = 0;
    int y = 0;
    design->getCurrentPosition(x, y);
    sendMoveToStitch(x, y, start);
    // Lifts the ban set on entry to nextStitchOutOfHoop, after the hoop has been sent to its new
    // stitch.
    sendRunningAllowed(true);
}

void CUICEbyControl::followDesignWhileStopped()
{
    // A chosen colour block changes the design too; its own move, queued behind, goes there.
    CUICEbyCombinedDesign* design = stitchingDesign();
    if (design == nullptr || !m_hoop || evUICEbyStopLayerSelected::getPoolUsedCount() != 0)
        return;
    int x = 0;
    int y = 0;
    design->getCurrentPosition(x, y);
    // Inside the hoop the current stitch is kept and only the hoop follows. Outside it, the next
    // start stitch is taken, or failing that the first one from the beginning, and the machine is
    // told the new index.
    if (m_hoop->isInHoop(x, y))
    {
        m_hoop->moveHoopTo(x, y);
        return;
    }
    int start = design->findStartStitch(std::max(0, design->getCurrentStitchIndex()), true);
    if (start == -1)
        start = design->findStartStitch(0, true);
    if (start == -1)
        return;
    design->getStitchPosition(start, x, y);
    sendMoveToStitch(x, y, start);
}

// What changing the stitches while stopped shares: the stitch-out begins again at stitch 0.
void CUICEbyControl::restartStitchData()
{
    CUICEbyCombinedDesign* design = stitchingDesign();
    if (design == nullptr)
        return;
    design->setCurrentStitchIndex(0);
    design->setStopLayerMode(true);
    // The stitches are no longer those the index was counted in, so it must not be used for a
    // resume.
    clearResumeIndex();
    setSkipCount(0);
    // The totals are refreshed only if the new data was accepted for sending.
    if (design->sendStitchData(0))
        updateTotalStitchModels();
}

void CUICEbyControl::changeBastingWhileStopped(bool add, bool alongHoop)
{
    CUICEbyCombinedDesign* design = stitchingDesign();
    if (design == nullptr)
        return;
    // Comes before the stitches change, so the displays do not set an old index against a new
    // total.
    resetCounters();
    if (add)
        design->addBastingStitches(alongHoop);
    else
        design->removeBastingStitches();
    design->selectDesign(-1);
    restartStitchData();
}

void CUICEbyControl::resequenceWhileStopped(bool on)
{
    CUICEbyCombinedDesign* design = stitchingDesign();
    if (design == nullptr)
        return;
    resetCounters();
    if (on)
    {
        // The basting goes first so that it is not combined with the design's own colours; it is
        // added again below if the setting asks for it.
        design->removeBastingStitches();
        design->combineEqualColours();
    }
    else
    {
        // Switching off goes back to the snapshot from prepareStitchOut, which was taken before
        // the colours were combined.
        design->restoreSavedSnapshot();
    }
    if (m_endless != nullptr)
        m_endless->selectReferenceLinkPoint(0);
    const int basting = m_addBasting ? static_cast<int>(m_addBasting->getValue()) : 0;
    if (basting > 0)
        design->addBastingStitches(basting == 2);
    restartStitchData();
}

void CUICEbyControl::startBorderReference()
{
    CUICEbyCombinedDesign* design = m_combinedDesign.get();
    if (design == nullptr)
        return;
    int xS = 0;
    int yS = 0;
    int xE = 0;
    int yE = 0;
    // The design is moved by yE - yS, so its start comes to lie where its end was. With a start at
    // 100 and an end at 300 it moves by 200, and the new end is 2 * 300 - 100 = 500. If the move
    // is left out, onDesignChanged still queues the event that brings the hoop to the start point.
    design->getBorderRefStartPoint(xS, yS);
    design->getBorderRefEndPoint(xE, yE);
    // The end point would come to lie below the hoop's first line after the move.
    if (2 * yE - yS < 1)
        onDesignChanged(false);
    else
        design->applyTransformation(CUICEbyCombinedDesign::eMoveY, static_cast<float>(yE - yS),
                                    0.0f);
    design->selectDesign(-1);
    design->setStopLayerMode(false);
}

void CUICEbyControl::endBorderReference()
{
    resetCounters();
    if (CUICEbyCombinedDesign* design = m_combinedDesign.get())
    {
        design->selectDesign(-1);
        design->setStopLayerMode(true);
        design->selectStopLayer(0);
        design->setCurrentStitchIndex(0);
    }
    // Takes effect if the state entered next lies in stitchIdle, where it sends the hoop to the
    // first layer; on a return to borderEbyMoveFabric it is not handled.
    post(new evUICEbyStopLayerSelected(0, 0));
}

void CUICEbyControl::enterThreadingPosition()
{
    sendRunningAllowed(false);
    setDrawerMode(0);
    if (!m_hoop)
        return;
    // Must come before the move, as leaveThreadingPosition returns to this position.
    m_hoop->storePosition();
    int width = 0;
    int height = 0;
    m_hoop->getAttachedHoopSize(width, height);
    int x = 0;
    int y = 0;
    m_hoop->getPosition(x, y);
    // Only the x position changes, to the middle of the attached hoop: a width of 200 gives 100.
    m_hoop->moveHoopTo(width / 2, y);
}

void CUICEbyControl::leaveThreadingPosition()
{
    // The hoop is sent back before stitching is allowed again.
    if (m_hoop)
        m_hoop->moveToStoredPosition(true);
    sendRunningAllowed(true);
}

void CUICEbyControl::finishDesign()
{
    // Stays forbidden until the user leaves designFinished with Escape, which also switches the
    // stop layer mode on again, or until endlessEmbroidery is left.
    sendRunningAllowed(false);
    setDrawerMode(0);
    resetCounters();
    if (CUICEbyCombinedDesign* design = m_combinedDesign.get())
    {
        design->selectDesign(-1);
        design->setStopLayerMode(false);
        design->setCurrentStitchIndex(0);
    }
    // Last, after the design has been set back to its first stitch, so the hoop can be taken off.
    if (m_hoop)
        m_hoop->moveHoopToExchangePosition();
}

} // namespace UICEby
