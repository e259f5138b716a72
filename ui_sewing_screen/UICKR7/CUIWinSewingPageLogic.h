// The models and actions that the sewing window's page tables take from the sewing window logic,
// written once as factories the tables name: a row's model or action is a plain function of the
// window adapter, so each parameter, knob and step a page uses is one instance of a template
// here, e.g.
//
//     .onShow(SewPage::pushParam<2, PARI::SEW_PATTERN_DARNING_LENGTH, 0.0f, 1.0f>)
//     .onHide(SewPage::popKnob<2>)
//     .onShow(SewPage::saveParams<PARI::TAV_PRESSER_FOOT_NAME, PARI::TAV_FEED_DOG_IS_UP>)
//     .onClick(SewPage::restoreParams)
//     .onClick(SewPage::setParam<PARI::SEW_LMS_IS_ACTIVE, 0.0f>)
//
// Every factory is called while the window is built, on the window thread, with the window's own
// adapter; a sub-application that has not made what a factory asks for is a broken invariant.
// Every factory makes a new object that the widget takes over. Named, not anonymous: the unity
// build joins the page files that include it.
#pragma once

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDerivedValueModels.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingBitmaps.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewModelBalanceFFYFFXUFY.h"
#include "ui_subapps/UICSew/CUICSewModelIsManualSegmentFeatureActive.h"
#include "ui_subapps/UICSew/CUICSewModelSecuritySelected.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshot.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_subapps/UICSew/CUICSewWin.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICI/UICIClockRegistry.h"
#include "ui_utilities/UICUtil/CUIActionSaveRestoreParams.h"
#include "ui_utilities/UICUtil/CUIFavoriteFunction.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

#include <cstdint>

namespace UICKR7::SewPage
{

inline UICSew::CUICSewWin& sewWin(UICI::IUIWinAdapter& window)
{
    auto* sew = dynamic_cast<UICSew::CUICSewWin*>(&window);
    TCSI_ASSERT_TEXT(sew != nullptr, "sewing page built for a window that is no sewing window");
    return *sew;
}

inline UICI::CUIParamAdapter* parameter(UICI::IUIWinAdapter& window, int id)
{
    UICI::CUIParamAdapter* adapter = sewWin(window).getParameter(id);
    TCSI_ASSERT_TEXT(adapter != nullptr, "sewing window logic has no parameter model");
    return adapter;
}

inline UICUtil::CUIManualIncrementEncoder::CMIEMapAction& knobs(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* map = sewWin(window).getMIEMapAction();
    TCSI_ASSERT_TEXT(map != nullptr, "sewing window logic has no encoder map");
    return *map;
}

inline UICUtil::CUIActionSaveRestoreParams& saveRestore(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIActionSaveRestoreParams* keeper = sewWin(window).getActionSaveRestoreParams();
    TCSI_ASSERT_TEXT(keeper != nullptr,
                     "sewing window logic has no save and restore of parameters");
    return *keeper;
}

inline UICSew::CUICSewStitchSnapshotCombination& combination(UICI::IUIWinAdapter& window)
{
    auto* snapshot = sewWin(window).getStitchSnapshotCombination();
    TCSI_ASSERT_TEXT(snapshot != nullptr, "sewing window logic has no combination snapshot");
    return *snapshot;
}

// The parameter model of the id, as a model factory.
template <int Id> UIF::CUIFPresentationModel* param(UICI::IUIWinAdapter& window)
{
    return parameter(window, Id);
}

// Values in the templates' arguments are millionths (not every compiler of the project takes
// floating-point template arguments).
constexpr float micro(int64_t millionths)
{
    return static_cast<float>(static_cast<double>(millionths) / 1e6);
}

// Show: the knob of the code is mapped onto the parameter (degrees for the whole range, or 0 and
// the step per 1/32 turn).
template <int16_t Code, int Id, int64_t Degrees, int64_t Step>
UIF::IUIFActionCB* pushParam(UICI::IUIWinAdapter& window)
{
    return knobs(window).pushParamAction(Code, parameter(window, Id), micro(Degrees), micro(Step));
}

// The knob of the code does nothing until the mapping is popped.
template <int16_t Code> UIF::IUIFActionCB* pushIdleKnob(UICI::IUIWinAdapter& window)
{
    return knobs(window).pushNULLAction(Code);
}

// Hide: the knob's top mapping is dropped.
template <int16_t Code> UIF::IUIFActionCB* popKnob(UICI::IUIWinAdapter& window)
{
    return knobs(window).popAction(Code);
}

// Show: the last published values of the ids are saved, an earlier saved set forgotten.
template <int Id1, int Id2 = -1, int Id3 = -1>
UIF::IUIFActionCB* saveParams(UICI::IUIWinAdapter& window)
{
    return saveRestore(window).createSaveAction(Id1, Id2, Id3);
}

// Click: the saved values are asked for again.
inline UIF::IUIFActionCB* restoreParams(UICI::IUIWinAdapter& window)
{
    return saveRestore(window).createRestoreAction();
}

// Click: the parameter model is set to the value (a change request to the parameter's owner).
template <int Id, int64_t Value> UIF::IUIFActionCB* setParam(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFActionSelectValue(parameter(window, Id), micro(Value));
}

// The selected pattern of the combination snapshot: the drawing of the pattern at the
// combination's current position.
inline UIF::CUIFPresentationModel* selectedPattern(UICI::IUIWinAdapter& window)
{
    UIF::CUIFPresentationModel* pattern = combination(window).getSelectedItem();
    TCSI_ASSERT_TEXT(pattern != nullptr, "combination snapshot has no selected-pattern model");
    return pattern;
}

// Keep (true) or drop (false) a copy of every pattern's balanced segments as they are now.
template <bool Keep> UIF::IUIFActionCB* keepBalancedSegments(UICI::IUIWinAdapter& window)
{
    return combination(window).createActionKeepRecentBalancedSegments(Keep);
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
    return new UIF::CUIFMultipliedValueModel(parameter(window, Id), micro(Factor));
}

// 1 while the parameter is selected (Selected) or highlighted (not Selected), else 0.
template <int Id, bool Selected>
UIF::CUIFPresentationModel* parameterState(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFSelectedValueModel(parameter(window, Id), Selected);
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
    return new CModelShownWhileOn(parameter(window, Id));
}

// The width class as the width decks pick their scale by it: it follows the class while the
// class has a scale (5.5 or 9 mm) and keeps the last of these while the class is 11, so a foot
// wider than 9 mm leaves the scale shown before; 11 only while the class has been 11 since the
// model was made. The decks' user-value mode itself shows no card for an unmatched value, which
// other decks rely on.
class CModelMatchedWidthClass : public UIF::CUIFDerivedValueModel
{
public:
    explicit CModelMatchedWidthClass(UIF::CUIFValueModel* widthClass)
        : m_source(widthClass, this), m_value(widthClass ? widthClass->getValue() : 0.0f)
    {
        TCSI_ASSERT_TEXT(widthClass != nullptr, "the matched width class needs the width class");
    }

    static bool hasScale(float widthClass) { return widthClass == 5.5f || widthClass == 9.0f; }

    float getValue() override { return m_value; }
    float getMinimum() override { return m_source->getMinimum(); }
    float getMaximum() override { return m_source->getMaximum(); }
    bool isEnabled() override { return m_source->isEnabled(); }
    bool isVisible() override { return m_source->isVisible(); }

    void modelChanged(UIF::CUIFModel*) override
    {
        const float widthClass = m_source->getValue();
        if (hasScale(widthClass))
            m_value = widthClass;
        notifyObservers();
    }

private:
    UIF::TUIFObservedSource<UIF::CUIFValueModel> m_source;
    float m_value;
};

// The function bar and the segment cards.

// The sewing control's pattern-selection type: the model of the selection-by-number buttons and
// the enable model of the buttons a locked selection (type 5) disables.
inline UIF::CUIFPresentationModel* selectionType(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getModelPatternSelectionType();
}

// 1 while any feed balance differs from its default.
inline UIF::CUIFPresentationModel* balanceChanged(UICI::IUIWinAdapter&)
{
    return new UICSew::CUICSewModelBalanceFFYFFXUFY();
}

// Highlighted while a needle or stitch-plate restriction is in force.
inline UIF::CUIFPresentationModel* securitySelected(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getModelSecuritySelected();
}

// The model of the sewing position at the start of the pattern or combination.
inline UIF::CUIFPresentationModel* combinationBegin(UICI::IUIWinAdapter& window)
{
    UIF::CUIFPresentationModel* begin = sewWin(window).getModelPositionAtCombiBegin();
    TCSI_ASSERT_TEXT(begin != nullptr, "sewing window logic has no combination-begin model");
    return begin;
}

// 1 while the sewing position stands at the start of the pattern or combination.
inline UIF::CUIFPresentationModel* atCombinationBegin(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFSelectedValueModel(combinationBegin(window), false);
}

// 1 while the current combination is modified.
inline UIF::CUIFPresentationModel* combinationModified(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getModelIsCombiModified();
}

// The manual-segment model: 2 tapering, 1 manual segments, else 0.
inline UIF::CUIFPresentationModel* manualSegmentFeature(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getModelIsManualSegmentFeatureActive();
}

// Click: the utility deck back to the pattern selection until either feature changes again.
inline UIF::IUIFActionCB* utilityDeckToSelection(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFActionSelectValue(sewWin(window).getModelIsManualSegmentFeatureActive(),
                                          0.0f);
}

// The time of day; without a clock (a machine without its user interface's clock), a model
// without text, so the button still builds.
inline UIF::CUIFPresentationModel* clockTime(UICI::IUIWinAdapter&)
{
    if (UIF::CUIFPresentationModel* time = UICI::getUIClock())
        return time;
    return new UIF::CUIFDefaultPresentationModel();
}

// Click: opens or closes the clock popup; none without the popup.
inline UIF::IUIFActionCB* clockPopup(UICI::IUIWinAdapter&, UIF::CUIFWidget*)
{
    return UICI::getClockWindow();
}

// Show: the widget serves as favourite function Number; hide: it no longer does. None without
// the favourite-function service.
template <int Number>
UIF::IUIFActionCB* registerFavourite(UICI::IUIWinAdapter&, UIF::CUIFWidget* widget)
{
    return UICUtil::CUIFavoriteFunction::createRegisterWidgetAction(Number, widget);
}
inline UIF::IUIFActionCB* unregisterFavourite(UICI::IUIWinAdapter&, UIF::CUIFWidget* widget)
{
    return UICUtil::CUIFavoriteFunction::createUnregisterWidgetAction(widget);
}

// Click: the utility pattern of the type is selected.
template <int Type> UIF::IUIFActionCB* selectUtilityPattern(UICI::IUIWinAdapter& window)
{
    UICSew::CUICSewControl* control = sewWin(window).getControl();
    TCSI_ASSERT_TEXT(control != nullptr, "sewing window logic has no sewing control");
    return control->createSelectUtilityPatternAction(Type);
}

// Show: the icon of the pattern type enters the table of every stitch snapshot, unless the type
// has one; each build makes its own picture.
inline constexpr const char* patternTypeIconName(int type)
{
    return type == 31 ? "SECURINGFUNCTION" : type == 35 ? "SUBDIVIDER" : nullptr;
}
template <int Type> UIF::IUIFActionCB* patternTypeIcon(UICI::IUIWinAdapter&)
{
    static_assert(patternTypeIconName(Type) != nullptr, "no icon for the pattern type");
    CUIWinSewingBitmaps::Factory icon = CUIWinSewingBitmaps::findFactory(patternTypeIconName(Type));
    TCSI_ASSERT_TEXT(icon != nullptr, "sewing window has no picture of the pattern-type icon");
    return UICSew::CUICSewStitchSnapshot::createActionSetPatternTypeIcon(Type, icon());
}

// The first parameter's value plus the second's (the tapering pair's sum picks its style).
template <int Id, int IncrementId>
UIF::CUIFPresentationModel* parameterSum(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFIncrementedValueModel(parameter(window, Id),
                                              parameter(window, IncrementId));
}

// Click: the parameter set to its value plus the step (millionths); its model keeps it within
// the parameter's limits.
template <int Id, int64_t Step> UIF::IUIFActionCB* stepParam(UICI::IUIWinAdapter& window)
{
    UICI::CUIParamAdapter* target = parameter(window, Id);
    return new UIF::CUIFActionSelectValueFromModel(
        target, new UIF::CUIFIncrementedValueModel(target, micro(Step)));
}

} // namespace UICKR7::SewPage
