// What the sewing window's knob pages ask of the window's logic half when they are built: the
// save and restore of the parameters a page edits, the knobs' mappings pushed while a widget
// shows and popped when it hides, the combination's keep of its balanced segments, and the
// models the pages derive from parameter models. Each is a factory a table row names; the
// arguments of a row (ids, encoder codes, travels, steps) are template arguments, so a row stays
// one expression. Every factory makes a new object that the widget takes over.
//
// Named, not anonymous: the unity build joins the page files that include it. Window thread.
#pragma once

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFDerivedValueModels.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_subapps/UICSew/CUICSewWin.h"
#include "ui_utilities/UICUtil/CUIActionSaveRestoreParams.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

#include <cstdint>

namespace UICKR7::sewingknobs
{

inline UICSew::CUICSewWin& sewWin(UICI::IUIWinAdapter& window)
{
    auto* sew = dynamic_cast<UICSew::CUICSewWin*>(&window);
    TCSI_ASSERT_TEXT(sew != nullptr, "sewing page built for a window that is no sewing window");
    return *sew;
}

inline UICUtil::CUIActionSaveRestoreParams& saveRestore(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIActionSaveRestoreParams* params = sewWin(window).getActionSaveRestoreParams();
    TCSI_ASSERT_TEXT(params != nullptr, "sewing page built without the parameters' save");
    return *params;
}

inline UICUtil::CUIManualIncrementEncoder::CMIEMapAction& knobs(UICI::IUIWinAdapter& window)
{
    auto* map = sewWin(window).getMIEMapAction();
    TCSI_ASSERT_TEXT(map != nullptr, "sewing page built without the knobs' map");
    return *map;
}

inline UICSew::CUICSewStitchSnapshotCombination& combination(UICI::IUIWinAdapter& window)
{
    auto* snapshot = sewWin(window).getStitchSnapshotCombination();
    TCSI_ASSERT_TEXT(snapshot != nullptr, "sewing page built without the combination's picture");
    return *snapshot;
}

// Remembers the current values of up to three parameters, forgetting the set saved before.
template <int Id1, int Id2 = -1, int Id3 = -1>
UIF::IUIFActionCB* saveParameters(UICI::IUIWinAdapter& window)
{
    return saveRestore(window).createSaveAction(Id1, Id2, Id3);
}

// Asks for every remembered parameter again.
inline UIF::IUIFActionCB* restoreParameters(UICI::IUIWinAdapter& window)
{
    return saveRestore(window).createRestoreAction();
}

// Values in the templates' arguments are millionths (not every compiler of the project takes
// floating-point template arguments).
constexpr float micro(int64_t millionths)
{
    return static_cast<float>(static_cast<double>(millionths) / 1e6);
}

// The knob of the code turns the parameter: travel 0 moves it 32 steps a turn, any other travel
// in degrees sweeps its whole range.
template <int16_t Code, int Id, int64_t Travel, int64_t Step>
UIF::IUIFActionCB* pushKnob(UICI::IUIWinAdapter& window)
{
    return knobs(window).pushParamAction(Code, window.getParameter(Id), micro(Travel), micro(Step));
}

// The knob of the code does nothing until the mapping is popped.
template <int16_t Code> UIF::IUIFActionCB* pushIdleKnob(UICI::IUIWinAdapter& window)
{
    return knobs(window).pushNULLAction(Code);
}

template <int16_t Code> UIF::IUIFActionCB* popKnob(UICI::IUIWinAdapter& window)
{
    return knobs(window).popAction(Code);
}

// Keep (true) or drop (false) a copy of every pattern's balanced segments as they are now.
template <bool Keep> UIF::IUIFActionCB* keepBalancedSegments(UICI::IUIWinAdapter& window)
{
    return combination(window).createActionKeepRecentBalancedSegments(Keep);
}

// The snapshot of the pattern at the combination's current position.
inline UIF::CUIFPresentationModel* selectedPattern(UICI::IUIWinAdapter& window)
{
    return combination(window).getSelectedItem();
}

// The whole combination's snapshot.
inline UIF::CUIFPresentationModel* wholeCombination(UICI::IUIWinAdapter& window)
{
    return static_cast<UIF::CUIFValueModel*>(&combination(window));
}

// The parameter's value times the factor.
template <int Id, int64_t Factor>
UIF::CUIFPresentationModel* multipliedParameter(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFMultipliedValueModel(window.getParameter(Id), micro(Factor));
}

// 1 while the parameter is selected (Selected) or highlighted (not Selected), else 0.
template <int Id, bool Selected>
UIF::CUIFPresentationModel* parameterState(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFSelectedValueModel(window.getParameter(Id), Selected);
}

// A boolean parameter's value that is visible only while the parameter is defined and on: a
// cover bound to it lies over what is below only then, and takes no touch otherwise.
class CModelShownWhileOn : public UIF::CUIFDerivedValueModel
{
public:
    explicit CModelShownWhileOn(UIF::CUIFValueModel* source) : m_source(source, this) {}

    float getValue() override { return m_source ? m_source->getValue() : 0.0f; }
    float getMinimum() override { return 0.0f; }
    float getMaximum() override { return 1.0f; }
    bool isVisible() override { return m_source && m_source->isVisible() && getValue() != 0.0f; }

private:
    UIF::TUIFObservedSource<UIF::CUIFValueModel> m_source;
};

template <int Id> UIF::CUIFPresentationModel* shownWhileOn(UICI::IUIWinAdapter& window)
{
    return new CModelShownWhileOn(window.getParameter(Id));
}

} // namespace UICKR7::sewingknobs
