#include "ui_embroidery/UICEby/CUICEbyControl.h"

#include "persistence/FSAI/IEepromDevice.h"
#include "platform/oxf/OMReactive.h"
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"
#include "ui_embroidery/UICEby/UICEbyTraceZone.h"

#include <cstring>
#include <vector>

namespace UICEby
{

namespace
{
bool s_calibrateAllowed = true;
bool s_calibrateAllowedMade = false;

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
    {"createDesign",                           true,  "EBYActivated",       nullptr,                false},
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
// clang-format on
} // namespace

// The statechart's states, built from the table above below the framework's root.
class CUICEbyControl::CStatechart : public OMReactive
{
public:
    explicit CStatechart(CUICEbyControl& control)
    {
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
            m_states.at(entry.state)->onEntry([&control, page] { control.setPage(page); });
        }
    }
    ~CStatechart() override = default;

    void enter(const std::string& name) { transitionTo(*m_states.at(name)); }

    const OMState* find(const std::string& name) const
    {
        auto found = m_states.find(name);
        return found == m_states.end() ? nullptr : found->second;
    }

private:
    std::map<std::string, OMState*> m_states;
};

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

CUICEbyControl::CUICEbyControl(CUICEbyCombinedDesign* combinedDesign)
    : m_selector(new UIF::CUIFDefaultValueModel()), m_combinedDesign(combinedDesign),
      m_statechart(new CStatechart(*this))
{
    m_selector->setMaximum(static_cast<float>(kLastPage));
}

CUICEbyControl::~CUICEbyControl() = default;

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

void CUICEbyControl::setThread(OMThread* thread)
{
    m_statechart->setThread(thread);
    m_statechart->startBehavior();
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
    if (m_resumeIndex >= 0 && m_combinedDesign != nullptr)
    {
        // A snapshot that gives back a hoop alone has nothing to stitch.
        bool designsRestored = false;
        resumed = m_combinedDesign->restoreSavedSnapshot(&designsRestored) != -1 && designsRestored;
    }
    if (!resumed)
        m_resumeIndex = -1;
    return resumed;
}

void CUICEbyControl::terminate()
{
    UICI::IUIThing::terminate();
    delete this;
}

} // namespace UICEby
