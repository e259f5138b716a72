// The stitch-regulator window's table, page by page in build order, and its build and close. Rows
// are numbered as they are added, so a parent is named by the number its row got; a row that
// receives children is marked as a container (flag 0x8000) when its first child arrives. The
// looks are those of CUIWinZLTLooks. Knob k to P (a, s) is a pair of show and hide actions: while
// the widget shows, knob k changes parameter P, sweeping its range over a degrees (0: none),
// held to steps of s (0: none). Window thread.
#include "ui_subapps/UICKR7/CUIWinZLT.h"

#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegThing.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CUIWinSubAppScreen.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/UICKR7/CWindowTree.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDerivedValueModels.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_subapps/UICKR7/CUIWinZLTLooks.h"
#include "ui_subapps/UICSew/CUICSewApp.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewModelSecuritySelected.h"
#include "ui_subapps/UICSew/CUICSewModelStitchLength.h"
#include "ui_subapps/UICSew/CUICSewModelStitchWidth.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshot.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/UICIClockRegistry.h"
#include "ui_utilities/UICUtil/CUIActionInvokeSYMModeFactory.h"
#include "ui_utilities/UICUtil/CUIActionSaveRestoreParams.h"
#include "ui_utilities/UICUtil/CUIFavoriteFunction.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"
#include "ui_utilities/UICUtil/CUIModelModifiedPercentage.h"
#include "ui_utilities/UICUtil/CUIModelSYMRunMode.h"
#include "ui_utilities/UICUtil/CUIModelSYMSubMode.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include <tuple>
#include <vector>

namespace UICKR7
{

// Named, not anonymous: the unity build joins this file with the other windows' tables.
namespace zltlayout
{

using Look = CUIWinZLTLooks;
using UICSew::CUICSewStitchSnapshot;

constexpr int kRepeat = UIF::CUIFClickable::ePressRepeat;
// A value button's click: 1 sets its fixed value, 2 resets to the default.
constexpr int kSetFixed = 1;
constexpr int kResetToDefault = 2;
// A deck in select mode 1 shows the card whose user value is the model's value; in mode 3 the
// card in proportion to the value between the model's limits.
constexpr int kByUserValue = 1;
constexpr int kProportional = 3;

// The cast is unchecked. A factory that needs this window's own getters gets the window as its
// adapter base and relies on it being a CUIWinZLT. That holds because build passes *this together
// with this table; building the table for another window class would be undefined behaviour.
CUIWinZLT& zlt(UICI::IUIWinAdapter& window)
{
    return static_cast<CUIWinZLT&>(window);
}

// ---- models ----

UIF::CUIFPresentationModel* busyModel(UICI::IUIWinAdapter& w)
{
    return zlt(w).getModelValue();
}

UIF::CUIFPresentationModel* tutorialModel(UICI::IUIWinAdapter& w)
{
    return zlt(w).getControl()->getModelTutorialIsActive();
}

UIF::CUIFPresentationModel* selectionTypeModel(UICI::IUIWinAdapter& w)
{
    return zlt(w).getModelPatternSelectionType();
}

UIF::CUIFPresentationModel* catalogModel(UICI::IUIWinAdapter& w)
{
    return zlt(w).getCatalogStitches();
}

UIF::CUIFPresentationModel* selectedPatternModel(UICI::IUIWinAdapter& w)
{
    return zlt(w).getStitchSnapshotCombination()->getSelectedItem();
}

UIF::CUIFPresentationModel* securityModel(UICI::IUIWinAdapter& w)
{
    return zlt(w).getModelSecuritySelected();
}

UIF::CUIFPresentationModel* runModeModel(UICI::IUIWinAdapter& w)
{
    return zlt(w).getModelSYMRunMode();
}

UIF::CUIFPresentationModel* subModeModel(UICI::IUIWinAdapter& w)
{
    return zlt(w).getModelSYMSubMode();
}

UIF::CUIFPresentationModel* stitchWidthModel(UICI::IUIWinAdapter& w)
{
    return zlt(w).getModelStitchWidth();
}

UIF::CUIFPresentationModel* scaleXModel(UICI::IUIWinAdapter& w)
{
    return zlt(w).getModelStitchWidth()->getModelScaleX();
}

UIF::CUIFPresentationModel* stitchLengthModel(UICI::IUIWinAdapter& w)
{
    return zlt(w).getModelStitchLength();
}

// The user interface's clock; a plain model where the machine has none (a window on its own).
UIF::CUIFPresentationModel* clockModel(UICI::IUIWinAdapter&)
{
    // The fallback gives the clock key a model in either case, so its row needs no special
    // treatment. The registered clock is handed on as it is, while the plain model is made anew on
    // each call.
    if (UIF::CUIFPresentationModel* clock = UICI::getUIClock())
        return clock;
    return new UIF::CUIFDefaultPresentationModel;
}

// 1 while the parameter's adapter reports selected (Selected) or highlighted (not Selected).
template <int Id, bool Selected> UIF::CUIFPresentationModel* flagModel(UICI::IUIWinAdapter& w)
{
    // The flag is a template argument because a row stores a plain function, which cannot carry
    // data of its own. The decks that use it put the card for 0 first and the card for 1 second.
    return new UIF::CUIFSelectedValueModel(w.getParameter(Id), Selected);
}

UIF::CUIFPresentationModel* tensionPercentage(UICI::IUIWinAdapter& w)
{
    return new UICUtil::CUIModelModifiedPercentage(w.getParameter(PARI::SEW_THREAD_TENSION), false);
}

// The pressure negated: how high the foot hovers above the fabric.
UIF::CUIFPresentationModel* hoverModel(UICI::IUIWinAdapter& w)
{
    // The sign change turns a negative pressure into a positive height: a pressure of -0.5 becomes
    // 0.5. The hover bar on the pressure page is bound to this model instead of the parameter
    // itself.
    return new UIF::CUIFMultipliedValueModel(w.getParameter(PARI::SEW_PRESSER_FOOT_PRESSURE),
                                             -1.0F);
}

// ---- actions ----

UIF::IUIFActionCB* saveStitchSettings(UICI::IUIWinAdapter& w)
{
    return zlt(w).getActionSaveStitchSettings();
}

UIF::IUIFActionCB* resetStitchSettings(UICI::IUIWinAdapter& w)
{
    return zlt(w).getActionResetStitchSettings();
}

// Id2 stays -1 when a page changes a single parameter, as the tension and pressure pages do; the
// needle page passes two. The action is hung on the show of a page's escape key, so the values are
// those from before the user touches anything on the page.
template <int Id1, int Id2 = -1> UIF::IUIFActionCB* saveParameters(UICI::IUIWinAdapter& w)
{
    return zlt(w).getActionSaveRestoreParams()->createSaveAction(Id1, Id2);
}

// No parameter is named here: what is restored depends on what was saved through the same
// getActionSaveRestoreParams object. A page that restores on escape therefore has to save on show,
// and must save each parameter its keys and knobs can change.
UIF::IUIFActionCB* restoreParameters(UICI::IUIWinAdapter& w)
{
    return zlt(w).getActionSaveRestoreParams()->createRestoreAction();
}

// Run mode and sub-mode are template arguments, so each pair yields a separate function that a row
// can store. The two sewing-mode keys use <6, 5> and <6, 6>: the run mode stays 6 and only the
// sub-mode changes.
template <int RunMode, int SubMode> UIF::IUIFActionCB* changeMode(UICI::IUIWinAdapter& w)
{
    return zlt(w).getSYMModeFactory()->createAction(RunMode, SubMode);
}

// The angle in degrees, the step in thousandths.
template <int Knob, int Id, int Angle, int StepMilli>
UIF::IUIFActionCB* pushKnob(UICI::IUIWinAdapter& w)
{
    // The step comes as an integer because a floating-point template argument is not allowed
    // before C++20. A StepMilli of 25 gives 0.025 and 50 gives 0.05; dividing by 1000.0F after the
    // cast keeps the fraction that an integer division would drop.
    return zlt(w).getMIEMapAction()->pushParamAction(Knob, w.getParameter(Id),
                                                     static_cast<float>(Angle),
                                                     static_cast<float>(StepMilli) / 1000.0F);
}

template <int Knob> UIF::IUIFActionCB* popKnob(UICI::IUIWinAdapter& w)
{
    // The pop names only the knob, not the parameter, so it has to be paired with a push of the
    // same knob. Without it the knob would go on changing the parameter of a widget that no longer
    // shows.
    return zlt(w).getMIEMapAction()->popAction(Knob);
}

// ---- rows ----

// The table as it grows: each row gets the next number, a parent is marked a container.
class CTable
{
public:
    // Numbers start at 1, so that 0 can mean "no parent" for the root and "not set" in SRows. A
    // parent must be added before its children: at() throws for a number not yet given out. The
    // first row becomes 1 and sits at index 0.
    int add(SWidget row)
    {
        row.number = static_cast<int>(m_rows.size()) + 1;
        if (row.parent != 0)
            m_rows.at(static_cast<size_t>(row.parent - 1)).asContainer();
        m_rows.push_back(row);
        return row.number;
    }
    // The reference points into the vector and is good only until the next add, which may move the
    // rows. Use it in the same statement, right after the add it refers to.
    SWidget& last() { return m_rows.back(); }
    SWidget& row(int number) { return m_rows.at(static_cast<size_t>(number - 1)); }
    // Moves the rows out, so it is the last call on a table; the numbers already handed out then
    // index the returned vector, less one.
    std::vector<SWidget> take() { return std::move(m_rows); }

private:
    std::vector<SWidget> m_rows;
};

SWidget widget(EWidget type, int parent, int16_t x, int16_t y, uint16_t w, uint16_t h,
               Look::ELook look)
{
    // The number 0 is a placeholder that CTable::add overwrites. A row made here but not added has
    // no number and cannot be named as a parent.
    return SWidget(0, type, parent, x, y, w, h).look(Look::getLook(look));
}

SWidget panel(int parent, int16_t x, int16_t y, uint16_t w, uint16_t h,
              Look::ELook look = Look::eLookPlain)
{
    return widget(EWidget::Panel, parent, x, y, w, h, look);
}

SWidget deck(int parent, int16_t x, int16_t y, uint16_t w, uint16_t h,
             Look::ELook look = Look::eLookPlain)
{
    return widget(EWidget::CardDeck, parent, x, y, w, h, look);
}

SWidget key(int parent, int16_t x, int16_t y, uint16_t w, uint16_t h, Look::ELook look)
{
    return widget(EWidget::ActionButton, parent, x, y, w, h, look);
}

SWidget valueKey(int parent, int16_t x, int16_t y, uint16_t w, uint16_t h, Look::ELook look)
{
    return widget(EWidget::ValueButton, parent, x, y, w, h, look);
}

SWidget bar(int parent, int16_t x, int16_t y, uint16_t w, uint16_t h, Look::ELook look)
{
    return widget(EWidget::BarGraph, parent, x, y, w, h, look);
}

SWidget parameter(SWidget row, int id)
{
    return row.bind(SModel::parameter(id));
}

SWidget logic(SWidget row, ModelFactory factory)
{
    return row.bind(SModel::logic(factory));
}

// Push and pop are set together so that a row cannot have one without the other. Calls can be
// nested to give one row two knobs: the snapshot box takes knob 1 for the width and knob 2 for the
// length.
template <int Knob, int Id, int Angle, int StepMilli> SWidget knob(SWidget row)
{
    return row.onShow(pushKnob<Knob, Id, Angle, StepMilli>).onHide(popKnob<Knob>);
}

// A setting page: its panel on the page deck.
int settingPage(CTable& t, int pageDeck)
{
    // The row goes onto whichever deck is passed in; the help page uses it with the help deck. The
    // position of a page on its deck is simply the order of these calls.
    return t.add(panel(pageDeck, 0, 0, 320, 234, Look::eLookYellowPanel).styled("_dialog"));
}

int dialogBar(CTable& t, int page)
{
    // The bar ends at 192 + 42 = 234, the bottom edge of the screen. Keys placed in it at y 4
    // appear at y 196, which is where the needle page, having no such bar, puts its own OK and
    // escape keys.
    return t.add(panel(page, 0, 192, 320, 42).styled("_dialogbar"));
}

int delimiter(CTable& t, int bar)
{
    return t.add(panel(bar, 0, 0, 320, 1, Look::eLookDelimiter).styled("_delemiter"));
}

// Only places the key; it has no action yet. The caller adds what escape does through t.last(),
// and must do so before it adds another row, or the action would land on the wrong widget.
int escKey(CTable& t, int bar)
{
    return t.add(key(bar, 273, 4, 40, 35, Look::eLookEscape).styled("esc").named("w0266"));
}

int okKey(CTable& t, int bar, int pageDeck)
{
    // OK only goes back to the sewing page. The keys and knobs change the parameters as they are
    // used, so there is nothing left to commit, and leaving without a restore is what keeps the
    // new values.
    return t.add(key(bar, 223, 4, 40, 35, Look::eLookOK)
                     .styled("ok")
                     .selectsPage(pageDeck, CUIWinZLT::ePageSewing));
}

// The same key serves the tension and the pressure page; the id decides which parameter a click
// puts back to its default. It stays on the page, so escape can still undo the reset.
int resetKey(CTable& t, int bar, int id)
{
    return t.add(parameter(valueKey(bar, 155, 4, 55, 35, Look::eLookReset), id)
                     .styled("reset")
                     .named("w4744")
                     .mode(kResetToDefault));
}

// The right part of the sewing page, x 142 to 320: the selection above and the status keys from y
// 164 down. It needs the page deck's number because the securing, tension and pressure keys open
// pages on that deck.
void utilityPanel(CTable& t, CUIWinZLT::SRows& r, int sewingPage, int pageDeck)
{
    const int utility =
        t.add(panel(sewingPage, 142, 0, 178, 234, Look::eLookGreyPanel).styled("_swgutility"));
    const int utilityDeck = t.add(deck(utility, 0, 0, 178, 162, Look::eLookFrame));
    const int selection = t.add(panel(utilityDeck, 0, 0, 178, 162));
    // The deck has cards for the selection types 1, 2 and 5. They are found by user value, so
    // their order does not matter, but a new selection type needs a card with its own value.
    r.selectionDeck =
        t.add(logic(deck(selection, 0, 0, 178, 162), selectionTypeModel).selectMode(kByUserValue));

    // Selection type 1: the stitch list, twelve a page.
    const int stitchCard = t.add(panel(r.selectionDeck, 0, 0, 178, 162).userValue(1));
    // The step matches the grid below, three rows of four keys, so one click on a scroll key moves
    // by a full page. If the grid changes, the step has to change with it.
    const int stitchList = t.add(
        logic(widget(EWidget::List, stitchCard, 0, 0, 140, 161, Look::eLookPlain), catalogModel)
            .styled("list")
            .scrollStep(12));
    for (int16_t y : {3, 56, 109})
        for (int16_t x : {1, 36, 71, 106})
            t.add(key(stitchList, x, y, 32, 50, Look::eLookStitchItem).userValue(1));
    const int stitchUp = t.add(key(stitchCard, 141, 74, 33, 32, Look::eLookScrollUp)
                                   .styled("scroll")
                                   .named("w0326")
                                   .pressMode(kRepeat));
    const int stitchDown = t.add(key(stitchCard, 141, 109, 32, 32, Look::eLookScrollDown)
                                     .styled("scroll")
                                     .named("w0219")
                                     .pressMode(kRepeat));
    // The list was added before its two keys, so their numbers are known only now and are filled
    // in afterwards. The folder list below is added after its keys and can name them directly.
    t.row(stitchList).scrollKeys(stitchUp, stitchDown);

    // Selection type 2: folders, six a page, scrolled by two.
    const int wideCard = t.add(panel(r.selectionDeck, 0, 0, 178, 162).userValue(2));
    const int wideUp = t.add(
        key(wideCard, 141, 72, 32, 32, Look::eLookScrollUp).named("w0326").pressMode(kRepeat));
    const int wideDown = t.add(
        key(wideCard, 141, 106, 32, 32, Look::eLookScrollDown).named("w0219").pressMode(kRepeat));
    const int wideList =
        t.add(logic(widget(EWidget::List, wideCard, 0, 0, 136, 156, Look::eLookPlain), catalogModel)
                  .styled("list")
                  .scrollStep(2)
                  .scrollKeys(wideUp, wideDown));
    for (int16_t y : {2, 54, 106})
        for (int16_t x : {1, 71})
            t.add(key(wideList, x, y, 65, 50, Look::eLookWideItem).named("w0425"));

    // Selection type 5: the selection is locked; the knobs change width and length.
    const int snapshotCard = t.add(panel(r.selectionDeck, 0, 0, 178, 162).userValue(5));
    // The box gets no child row, so add never marks it as a container and the flag has to be set
    // by hand. Each knob sweeps its whole range in half a turn here, against 380 and 460 degrees
    // on the width and length keys.
    r.snapshotBox = t.add(knob<2, PARI::SEW_SCALE_Y, 180, 0>(knob<1, PARI::SEW_SCALE_X, 180, 0>(
        logic(panel(snapshotCard, 5, 4, 167, 148), selectedPatternModel)
            .styleWord(CUICSewStitchSnapshot::SSF_SINGLE | CUICSewStitchSnapshot::SSF_STITCH_POINTS)
            .asContainer()
            .styled("_box"))));

    const int status = t.add(panel(utility, 0, 164, 178, 70));
    r.securityButton = t.add(logic(key(status, 71, 35, 32, 32, Look::eLookSecurity), securityModel)
                                 .named("w0226")
                                 .selectsPage(pageDeck, CUIWinZLT::ePageNeedle));

    // Two nested decks: the outer one has a card only for run mode 6, the inner one picks by
    // sub-mode. Each key sits on the card of the current sub-mode and asks for the other one: in
    // sub-mode 6 the card with value 6 shows, its click requests 5, and the card with value 5 then
    // takes over.
    const int runModeDeck =
        t.add(logic(deck(status, 1, 1, 67, 32), runModeModel).selectMode(kByUserValue));
    const int runModeCard = t.add(panel(runModeDeck, 0, 0, 67, 32).userValue(6));
    r.subModeDeck =
        t.add(logic(deck(runModeCard, 0, 0, 67, 32), subModeModel).selectMode(kByUserValue));
    const int zltSewingCard = t.add(panel(r.subModeDeck, 0, 0, 67, 32).userValue(6));
    r.zltOnButton = t.add(key(zltSewingCard, 0, 0, 67, 32, Look::eLookZLTOn)
                              .styled("self")
                              .named("w4499")
                              .onClick(changeMode<6, 5>));
    const int freeHandCard = t.add(panel(r.subModeDeck, 0, 0, 67, 32).userValue(5));
    r.zltOffButton = t.add(key(freeHandCard, 0, 0, 67, 32, Look::eLookZLTOff)
                               .named("w4499")
                               .onClick(changeMode<6, 6>));

    // This deck has no select mode and its cards carry no user value, so they are told apart by
    // position alone. The empty card must stay first, for audio off, and the card with the key
    // second.
    const int audioDeck =
        t.add(parameter(deck(status, 71, 1, 32, 32), PARI::TAV_AUDIO_OUTPUT_IS_ON));
    t.add(panel(audioDeck, 0, 0, 32, 32));
    const int audioCard = t.add(panel(audioDeck, 0, 0, 32, 32));
    t.add(parameter(valueKey(audioCard, 0, 0, 32, 32, Look::eLookAudio),
                    PARI::ZLT_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE)
              .userValue(10));

    // The two sub-modes insert securing stitches through different parameters, hence two keys in
    // the same place. In sub-mode 6 the key also needs the shot mode enabled; in sub-mode 5 it
    // shows without further condition.
    const int securingDeck =
        t.add(logic(deck(status, 1, 35, 33, 32), subModeModel).selectMode(kByUserValue));
    const int shotCard = t.add(panel(securingDeck, 0, 0, 33, 32).userValue(6));
    r.shotDeck = t.add(parameter(deck(shotCard, 0, 0, 33, 32), PARI::ZLT_SHOTMODE_IS_ENABLED));
    t.add(panel(r.shotDeck, 0, 0, 33, 32));
    const int shotOnCard = t.add(panel(r.shotDeck, 0, 0, 33, 32));
    r.securingZLT = t.add(parameter(valueKey(shotOnCard, 0, 0, 33, 32, Look::eLookSecuring),
                                    PARI::ZLT_INSERT_SECURING_STITCHES)
                              .named("w0229"));
    const int handCard = t.add(panel(securingDeck, 0, 0, 33, 32).userValue(5));
    r.securingFreeHand = t.add(parameter(valueKey(handCard, 0, 0, 33, 32, Look::eLookSecuring),
                                         PARI::SEW_INSERT_SECURING_STITCHES)
                                   .named("w0229"));

    r.clockButton =
        t.add(logic(key(status, 140, 35, 37, 32, Look::eLookClock), clockModel).named("w4571"));

    r.tensionButton = t.add(
        parameter(key(status, 36, 35, 32, 32, Look::eLookTensionButton), PARI::SEW_THREAD_TENSION)
            .named("w0230")
            .selectsPage(pageDeck, CUIWinZLT::ePageTension));
    t.add(parameter(bar(r.tensionButton, 3, 3, 6, 23, Look::eLookSmallTensionBar),
                    PARI::SEW_THREAD_TENSION));
    t.add(parameter(panel(r.tensionButton, 10, 3, 21, 10, Look::eLookValueText),
                    PARI::SEW_THREAD_TENSION));
    // The mark appears while the offset's adapter reports highlighted. The first card is left
    // empty so that nothing is drawn over the tension key in the other state.
    const int offsetDeck = t.add(logic(deck(r.tensionButton, 12, 15, 18, 15),
                                       flagModel<PARI::SEW_THREAD_TENSION_OFFSET, false>));
    t.add(panel(offsetDeck, 0, 0, 18, 15));
    t.add(panel(offsetDeck, 0, 0, 18, 15, Look::eLookOffsetChanged));

    r.pressureButton = t.add(parameter(key(status, 106, 35, 32, 32, Look::eLookPressureButton),
                                       PARI::SEW_PRESSER_FOOT_PRESSURE)
                                 .named("w4570")
                                 .selectsPage(pageDeck, CUIWinZLT::ePagePressure));
    t.add(parameter(panel(r.pressureButton, 11, 3, 20, 10, Look::eLookValueText),
                    PARI::SEW_PRESSER_FOOT_PRESSURE));
}

void stitchPanel(CTable& t, CUIWinZLT::SRows& r, int sewingPage, int pageDeck)
{
    const int stitch =
        t.add(panel(sewingPage, 0, 0, 142, 234, Look::eLookYellowPanel).styled("_swgwysiwyg"));
    r.zlt1Button = t.add(parameter(valueKey(stitch, 53, 199, 34, 32, Look::eLookZLT1Key),
                                   PARI::ZLT_SHOTMODE_IS_ENABLED)
                             .styled("self")
                             .named("w4497"));
    r.zlt2Button = t.add(parameter(valueKey(stitch, 93, 199, 34, 32, Look::eLookZLT2Key),
                                   PARI::ZLT_SHOTMODE_IS_ENABLED)
                             .styled("self")
                             .named("w4498"));

    const int footButton =
        t.add(key(stitch, 3, 3, 32, 32, Look::eLookBare).styled("self").named("w0239"));
    const int footPanel = t.add(panel(footButton, 2, 1, 22, 30, Look::eLookBare).named("w0236"));
    r.footDeck = t.add(parameter(deck(footPanel, 0, 1, 22, 28), PARI::TAV_PRESSER_FOOT_IS_UP));
    t.add(panel(r.footDeck, 0, 0, 22, 28, Look::eLookFoot));
    const int footUpCard = t.add(panel(r.footDeck, 0, 0, 22, 28));
    // The blinking comes from a slide show that alternates the two cards of this deck, the lowered
    // foot and the plain foot. The deck sits on the second card of the foot deck, so it is seen
    // only while the foot is up.
    r.blinkDeck = t.add(deck(footUpCard, 0, 0, 22, 28).slideShow(16, true));
    const int lowerCard = t.add(panel(r.blinkDeck, 0, 0, 22, 28, Look::eLookLowerFoot));
    t.add(panel(lowerCard, 0, 1, 20, 20, Look::eLookFootInset).thingId(1));
    t.add(panel(r.blinkDeck, 0, 0, 22, 28, Look::eLookFoot));
    t.add(parameter(panel(footButton, 25, 2, 5, 28, Look::eLookNeedleStop),
                    PARI::ZLT_NEEDLE_STOP_POSITION_IS_UP)
              .named("w0228"));

    r.stitchDisplay = t.add(key(stitch, 44, 56, 90, 140, Look::eLookStitchDisplay)
                                .styled("self")
                                .named("w0427")
                                .selectsPage(pageDeck, CUIWinZLT::ePageStitchSettings));
    t.add(logic(panel(r.stitchDisplay, 2, 14, 86, 124), selectedPatternModel)
              .styleWord(CUICSewStitchSnapshot::SSF_STITCH_POINTS));
    t.add(parameter(panel(r.stitchDisplay, 47, 2, 40, 20, Look::eLookNumber),
                    PARI::SEW_COMBINATION_NUMBER));
    r.bobbinDeck = t.add(logic(deck(r.stitchDisplay, 3, 5, 24, 30),
                               flagModel<PARI::TAV_LOWER_BOBBIN_FILL_LEVEL, false>));
    t.add(panel(r.bobbinDeck, 0, 0, 24, 30));
    const int lowCard = t.add(panel(r.bobbinDeck, 0, 0, 24, 30));
    // Alternating an empty card with the fill level makes the level blink. The outer deck puts
    // this card up only while the bobbin level's adapter reports highlighted; otherwise its empty
    // first card shows.
    r.bobbinBlinkDeck = t.add(deck(lowCard, 0, 0, 24, 30).slideShow(15, true));
    t.add(panel(r.bobbinBlinkDeck, 0, 0, 24, 30));
    t.add(parameter(panel(r.bobbinBlinkDeck, 0, 0, 24, 30, Look::eLookBobbinLevel),
                    PARI::TAV_LOWER_BOBBIN_FILL_LEVEL));

    r.widthButton = t.add(knob<1, PARI::SEW_SCALE_X, 380, 0>(
        parameter(valueKey(stitch, 38, 3, 102, 32, Look::eLookScaleButton), PARI::SEW_SCALE_X)
            .named("w0260")
            .mode(kResetToDefault)));
    // Two scales share the place, and the scale model's value picks one by user value. 5.5 and 9.0
    // are both exact in binary floating point, so a match does not suffer from rounding.
    r.widthScaleDeck =
        t.add(logic(deck(r.widthButton, 2, 2, 99, 28), scaleXModel).selectMode(kByUserValue));
    for (const auto& [user, pictureWidth, look] :
         {std::tuple{5.5F, uint16_t{99}, Look::eLookWidthScale5},
          std::tuple{9.0F, uint16_t{97}, Look::eLookWidthScale9}})
    {
        const int card = t.add(
            parameter(panel(r.widthScaleDeck, 0, 0, 99, 28), PARI::SEW_SCALE_X).userValue(user));
        t.add(logic(bar(card, 27, 15, 65, 6, Look::eLookScaleBar), stitchWidthModel));
        // The thin default bar lies directly under the value bar: that one starts at 15 and is 6
        // high, so this one starts at 21. Both use the same model and the same length, which makes
        // the two directly comparable.
        t.add(logic(bar(card, 27, 21, 65, 3, Look::eLookDefaultBar), stitchWidthModel)
                  .showsDefaultValue());
        t.add(logic(panel(card, 0, 0, pictureWidth, 28, look), stitchWidthModel).styled("self"));
    }

    // Works like the width key turned upright: knob 2 changes the length while the key shows, and
    // a click resets it to the default.
    r.lengthButton = t.add(knob<2, PARI::SEW_SCALE_Y, 460, 0>(
        parameter(valueKey(stitch, 3, 37, 32, 89, Look::eLookScaleButton), PARI::SEW_SCALE_Y)
            .named("w0257")
            .mode(kResetToDefault)));
    const int lengthPanel =
        t.add(parameter(panel(r.lengthButton, 1, 2, 30, 86), PARI::SEW_SCALE_Y));
    t.add(parameter(bar(lengthPanel, 18, 19, 6, 60, Look::eLookScaleBar), PARI::SEW_SCALE_Y));
    t.add(parameter(bar(lengthPanel, 24, 19, 3, 60, Look::eLookDefaultBar), PARI::SEW_SCALE_Y)
              .showsDefaultValue());
    t.add(logic(panel(lengthPanel, 0, 0, 30, 86, Look::eLookLengthScale), stitchLengthModel)
              .styled("self")
              .named("w0257"));

    const int strip = t.add(panel(stitch, 42, 39, 96, 8, Look::eLookPositionStrip).styled("self"));
    t.add(parameter(bar(strip, 1, 0, 92, 8, Look::eLookPositionIndicator), PARI::SEW_OFFSET_X)
              .mode(1));
}

void stitchSettingsPage(CTable& t, CUIWinZLT::SRows& r, int pageDeck)
{
    const int page = settingPage(t, pageDeck);
    r.saveButton = t.add(key(page, 20, 15, 235, 35, Look::eLookSaveSettings)
                             .onClick(saveStitchSettings)
                             .selectsPage(pageDeck, CUIWinZLT::ePageSewing));
    r.resetButton = t.add(key(page, 20, 61, 235, 35, Look::eLookResetSettings)
                              .onClick(resetStitchSettings)
                              .selectsPage(pageDeck, CUIWinZLT::ePageSewing));
    const int bar = dialogBar(t, page);
    delimiter(t, bar);
    r.settingsEsc = t.add(
        key(bar, 273, 4, 40, 35, Look::eLookEscape).selectsPage(pageDeck, CUIWinZLT::ePageSewing));
}

// One needle key: its place within its parent, its picture and the needle width a click sets. For
// the standard needle the place is relative to its frame, not to the needle panel.
struct SNeedle
{
    int16_t x;
    int16_t y;
    Look::ELook look;
    float value;
};

void needlePage(CTable& t, CUIWinZLT::SRows& r, int pageDeck)
{
    // The two "3.0" keys differ: 3.42 and 3.51.
    static const SNeedle needles[] = {
        {48, 20, Look::eLookNeedleText10, 1.17F},   {92, 20, Look::eLookNeedleText16, 1.8F},
        {136, 20, Look::eLookNeedleText20, 2.25F},  {180, 20, Look::eLookNeedleText25, 2.97F},
        {48, 61, Look::eLookNeedleText30, 3.42F},   {92, 61, Look::eLookNeedleText40, 4.41F},
        {239, 39, Look::eLookNeedleText30, 3.51F},  {136, 111, Look::eLookWingNeedle, 1.98F},
        {180, 111, Look::eLookTwinHONeedle, 5.49F}, {2, 2, Look::eLookStandardNeedle, 0.0F},
        {136, 61, Look::eLookNeedleText60, 6.5F},   {180, 61, Look::eLookNeedleText80, 9.0F},
    };
    const int page = settingPage(t, pageDeck);
    const int needlePanel =
        t.add(panel(page, 0, 0, 320, 173, Look::eLookNeedleLimitation).styled("list"));
    for (const SNeedle& needle : needles)
    {
        // The frame is 44 x 42 and the key 40 x 38 at (2, 2), which leaves a border of 2 on each
        // side. On the panel the key thus lies at (39 + 2, 109 + 2) = (41, 111), level with the
        // other keys at y 111.
        int parent = needlePanel;
        // The standard needle sits in a green frame.
        if (needle.look == Look::eLookStandardNeedle)
            parent = t.add(panel(needlePanel, 39, 109, 44, 42, Look::eLookGreenFrame));
        const int button =
            t.add(parameter(valueKey(parent, needle.x, needle.y, 40, 38, needle.look),
                            PARI::TAV_NEEDLE_WIDTH)
                      .fixedValue(needle.value)
                      .wrap(false)
                      .step(0.0F));
        // Zero is never a row number, so it marks "not yet set" and only the first needle is kept.
        // The rest cannot be reached by adding the needle's index throughout: the frame takes a
        // number too, so the first nine needles are at firstNeedle + 0 to + 8, the standard one at
        // + 10 and the last two at + 11 and + 12.
        if (r.firstNeedle == 0)
            r.firstNeedle = button;
    }
    t.add(panel(page, 2, 199, 30, 30, Look::eLookSecurityLimitation));
    r.needleOk = t.add(
        key(page, 223, 196, 40, 35, Look::eLookOK).selectsPage(pageDeck, CUIWinZLT::ePageSewing));
    // The page changes both the needle width and the stitch plate width, so both are saved when
    // the key shows. A click restores the two together and returns to the sewing page.
    r.needleEsc =
        t.add(key(page, 273, 196, 40, 35, Look::eLookEscape)
                  .named("w0266")
                  .onClick(restoreParameters)
                  .selectsPage(pageDeck, CUIWinZLT::ePageSewing)
                  .onShow(saveParameters<PARI::TAV_NEEDLE_WIDTH, PARI::TAV_STITCH_PLATE_WIDTH>));
    for (const auto& [x, look, value] : {std::tuple{int16_t{97}, Look::eLookStitchPlate55, 5.5F},
                                         std::tuple{int16_t{34}, Look::eLookStitchPlate0, 0.0F},
                                         std::tuple{int16_t{160}, Look::eLookStitchPlate9, 9.0F}})
        t.add(parameter(valueKey(page, x, 173, 59, 58, look), PARI::TAV_STITCH_PLATE_WIDTH)
                  .styled("list")
                  .fixedValue(value));
}

void tensionPage(CTable& t, CUIWinZLT::SRows& r, int pageDeck)
{
    // settingPage adds its row at once, whereas knob works on a row not yet added, so the panel is
    // made here with the same size, look and style. Knob 2 belongs to the page and knob 1 to the
    // knob picture below; both change the tension in steps of 0.025.
    const int page = t.add(knob<2, PARI::SEW_THREAD_TENSION, 0, 25>(
        panel(pageDeck, 0, 0, 320, 234, Look::eLookYellowPanel).styled("_dialog")));
    const int box = t.add(panel(page, 47, 12, 225, 170, Look::eLookBoxFrame).styled("_box"));
    const int scale = t.add(panel(box, 129, 1, 32, 167));
    t.add(parameter(bar(scale, 9, 7, 10, 149, Look::eLookTensionBar), PARI::SEW_THREAD_TENSION));
    t.add(
        parameter(bar(scale, 5, 7, 4, 149, Look::eLookTensionDefaultBar), PARI::SEW_THREAD_TENSION)
            .showsDefaultValue());
    t.add(panel(scale, 11, 0, 18, 160, Look::eLookTensionScale));
    // The card follows the tension percentage in proportion, so the order of the cards is what
    // counts. They are added from 8 down to 1: the low end of the model's range shows card 8 and
    // the high end card 1.
    r.tensionPictures =
        t.add(logic(deck(box, 29, 55, 90, 65), tensionPercentage).selectMode(kProportional));
    for (Look::ELook card :
         {Look::eLookTensionCard8, Look::eLookTensionCard7, Look::eLookTensionCard6,
          Look::eLookTensionCard5, Look::eLookTensionCard4, Look::eLookTensionCard3,
          Look::eLookTensionCard2, Look::eLookTensionCard1})
        t.add(panel(r.tensionPictures, 0, 0, 90, 65, card));
    t.add(knob<1, PARI::SEW_THREAD_TENSION, 0, 25>(
        parameter(panel(box, 176, 53, 32, 53, Look::eLookKnob), PARI::SEW_THREAD_TENSION)));
    const int offsetDeck =
        t.add(logic(deck(box, 28, 125, 90, 34), flagModel<PARI::SEW_THREAD_TENSION_OFFSET, false>));
    t.add(panel(offsetDeck, 0, 0, 90, 34));
    const int offsetFrame = t.add(panel(offsetDeck, 0, 0, 90, 34, Look::eLookBoxFrame));
    t.add(panel(offsetFrame, 2, 1, 33, 32, Look::eLookOffsetIcon));
    const int offset = t.add(parameter(panel(offsetFrame, 35, 2, 53, 30, Look::eLookOffsetValue),
                                       PARI::SEW_THREAD_TENSION_OFFSET));
    t.add(parameter(bar(offset, 27, 3, 4, 25, Look::eLookOffsetBar),
                    PARI::SEW_THREAD_TENSION_OFFSET));
    t.add(parameter(bar(offset, 24, 3, 3, 25, Look::eLookOffsetDefaultBar),
                    PARI::SEW_THREAD_TENSION_OFFSET)
              .showsDefaultValue());

    const int bar = dialogBar(t, page);
    const int icon = t.add(panel(bar, 9, 7, 32, 30, Look::eLookTensionIcon));
    // The qualified name is needed because the local variable bar hides the function bar in this
    // scope.
    t.add(parameter(zltlayout::bar(icon, 12, 2, 6, 23, Look::eLookSmallTensionBar),
                    PARI::SEW_THREAD_TENSION));
    r.tensionReset = resetKey(t, bar, PARI::SEW_THREAD_TENSION);
    r.tensionOk = okKey(t, bar, pageDeck);
    // The next statement completes this very row through t.last(), so no row may be added between
    // the two. The tension is saved as the key shows and restored when it is clicked.
    r.tensionEsc = escKey(t, bar);
    t.last()
        .onClick(restoreParameters)
        .selectsPage(pageDeck, CUIWinZLT::ePageSewing)
        .onShow(saveParameters<PARI::SEW_THREAD_TENSION>);
    delimiter(t, bar);
}

void pressurePage(CTable& t, CUIWinZLT::SRows& r, int pageDeck)
{
    // Both knobs change the pressure, but at different finesse: knob 2 moves in steps of 0.05 and
    // knob 1, below, in steps of 0.01.
    const int page = t.add(knob<2, PARI::SEW_PRESSER_FOOT_PRESSURE, 0, 50>(
        panel(pageDeck, 0, 0, 320, 234, Look::eLookYellowPanel).styled("_dialog")));
    const int box = t.add(panel(page, 47, 12, 225, 170, Look::eLookBoxFrame).styled("_box"));
    t.add(knob<1, PARI::SEW_PRESSER_FOOT_PRESSURE, 0, 10>(
        parameter(panel(box, 146, 53, 32, 55, Look::eLookKnob), PARI::SEW_PRESSER_FOOT_PRESSURE)));
    // Picks by position between two views: first the pressure scale, then, while the pressure's
    // adapter reports selected, the height of the foot above the fabric.
    r.pressureDeck =
        t.add(logic(deck(box, 85, 2, 54, 165), flagModel<PARI::SEW_PRESSER_FOOT_PRESSURE, true>));
    const int scaleCard = t.add(panel(r.pressureDeck, 0, 0, 54, 165));
    t.add(parameter(bar(scaleCard, 9, 9, 10, 148, Look::eLookPressureBar),
                    PARI::SEW_PRESSER_FOOT_PRESSURE)
              .scale(0.0F, 1.0F));
    t.add(parameter(bar(scaleCard, 5, 9, 4, 148, Look::eLookPressureDefaultBar),
                    PARI::SEW_PRESSER_FOOT_PRESSURE)
              .showsDefaultValue()
              .scale(0.0F, 1.0F));
    t.add(panel(scaleCard, 11, 0, 30, 161, Look::eLookPressureScale));
    const int hoverCard = t.add(panel(r.pressureDeck, 0, 0, 54, 165));
    t.add(panel(hoverCard, 0, 93, 54, 43, Look::eLookFabricThickness));
    // The model is the pressure negated, so a pressure of -0.5 reaches the bar as 0.5, halfway
    // along its scale of 0 to 1. Bound to the parameter directly, the bar would get values below
    // its scale.
    t.add(logic(bar(hoverCard, 12, 50, 35, 49, Look::eLookFootIndicator), hoverModel)
              .mode(1)
              .scale(0.0F, 1.0F));

    const int bar = dialogBar(t, page);
    delimiter(t, bar);
    r.pressureEsc = escKey(t, bar);
    t.last()
        .onClick(restoreParameters)
        .selectsPage(pageDeck, CUIWinZLT::ePageSewing)
        .onShow(saveParameters<PARI::SEW_PRESSER_FOOT_PRESSURE>);
    r.pressureOk = okKey(t, bar, pageDeck);
    r.pressureReset = resetKey(t, bar, PARI::SEW_PRESSER_FOOT_PRESSURE);
    t.add(parameter(panel(bar, 6, 6, 30, 30, Look::eLookPressureIcon),
                    PARI::SEW_PRESSER_FOOT_PRESSURE));
}

// The help page is a card of the help deck, not of the page deck, so it has no entry in EPage. The
// row of the HTML panel holds only its place; attachAfterBuild gives it its text, history keys and
// knobs.
void helpPage(CTable& t, CUIWinZLT::SRows& r, int helpDeck)
{
    const int page = settingPage(t, helpDeck);
    const int bar = dialogBar(t, page);
    r.helpEsc = escKey(t, bar);
    // Card 0 of the help deck holds the whole page deck. Leaving the help this way does not select
    // a page there, so the user returns to the one that was open.
    t.last().selectsPage(helpDeck, 0);
    delimiter(t, bar);
    t.add(panel(bar, 229, 4, 40, 35, Look::eLookKnobIcon));
    r.previousButton = t.add(
        key(bar, 105, 4, 40, 35, Look::eLookPreviousPage).styled("scroll").pressMode(kRepeat));
    r.nextButton =
        t.add(key(bar, 155, 4, 40, 35, Look::eLookNextPage).styled("scroll").pressMode(kRepeat));
    const int area = t.add(panel(page, 0, 0, 320, 192));
    r.helpText = t.add(widget(EWidget::HTMLPanel, area, 0, 0, 320, 192, Look::eLookPlain));
}

// The widgets and the row numbers are made in the same run and kept together, because the numbers
// are valid only for exactly this sequence of rows.
struct STable
{
    CWindowLayout layout;
    CUIWinZLT::SRows rows;
};

const STable& table()
{
    // Made once, on the first call, and shared by all windows of this class. This works because
    // the rows hold functions instead of models or actions: the window they apply to is passed in
    // only at the build.
    static const STable made = [] {
        STable result;
        CUIWinZLT::SRows& r = result.rows;
        CTable t;
        const int root = t.add(panel(0, 0, 0, 320, 234).styled("default"));
        // The decks are nested by precedence: busy outside, then help, then the pages. The
        // hourglass hides everything, and the help covers the pages without changing which of them
        // is open.
        r.busyDeck = t.add(logic(deck(root, 0, 0, 320, 234, Look::eLookWallpaper), busyModel)
                               .styled("_wallpaper"));
        const int content = t.add(panel(r.busyDeck, 0, 0, 320, 234));
        r.helpDeck = t.add(logic(deck(content, 0, 0, 320, 234), tutorialModel));
        const int pages = t.add(panel(r.helpDeck, 0, 0, 320, 234));
        r.pageDeck = t.add(deck(pages, 0, 0, 320, 234));

        // The pages are selected by position, so these calls must follow the order of EPage:
        // sewing 0, stitch settings 1, needle 2, tension 3, pressure 4. Swapping two of them would
        // make keys open the wrong page.
        const int sewingPage = t.add(panel(r.pageDeck, 0, 0, 320, 234).styled("swgmain"));
        utilityPanel(t, r, sewingPage, r.pageDeck);
        stitchPanel(t, r, sewingPage, r.pageDeck);
        stitchSettingsPage(t, r, r.pageDeck);
        needlePage(t, r, r.pageDeck);
        tensionPage(t, r, r.pageDeck);
        pressurePage(t, r, r.pageDeck);
        helpPage(t, r, r.helpDeck);

        // Added last so that it becomes the busy deck's second card, after the content. Placed
        // earlier, it would trade positions with the content and also shift the row numbers.
        t.add(panel(r.busyDeck, 0, 0, 320, 234, Look::eLookHourglass).styled("_wallpaper"));

        // The pictures must be set first: this assigns the whole layout and would wipe out the
        // widgets if it came after them.
        result.layout = Look::getPictures();
        result.layout.widgets = t.take();
        return result;
    }();
    return made;
}

} // namespace zltlayout

CUIWinZLT::CUIWinZLT(UICSew::CUICSewApp* subApp) : UICSew::CUICSewWin(subApp), m_subApp(subApp)
{
    TCSI_ASSERT(subApp != nullptr);
}

const CWindowLayout& CUIWinZLT::layout()
{
    return zltlayout::table().layout;
}

const CUIWinZLT::SRows& CUIWinZLT::rows()
{
    return zltlayout::table().rows;
}

void CUIWinZLT::build(PegThing* parent)
{
    if (m_root)
    {
        CUIWinSubAppScreen::postRedraw();
        return;
    }
    if (!parent)
        return;
    UIF::CUIFWidget* root = CWindowBuilder::build(layout(), *this);
    // The cast holds as long as row 1 of the table is a panel; with another widget type there, the
    // assertion below fails.
    m_root = dynamic_cast<UIF::CUIFPanel*>(root);
    TCSI_ASSERT(m_root != nullptr);
    // The extras are attached before the tree joins the parent, so the show actions, such as the
    // favourite function and the help knobs, are in place before the first widget can appear.
    attachAfterBuild(CWindowDump::widgets(m_root));
    CWindowTree::addBelowDialogs(parent, m_root);
}

void CUIWinZLT::close()
{
    // Makes a second close, or one without a build, do nothing. Further down, the root is not
    // touched after the parent has destroyed it, and clearing it lets a later build make a fresh
    // tree.
    if (!m_root)
        return;
    if (PegThing* parent = m_root->getParent())
        parent->destroy(m_root);
    CUIWinSubAppScreen::postRedraw();
    m_root = nullptr;
}

UIF::CUIFWidget* CUIWinZLT::getWidget(int row) const
{
    // Row 0 is refused as well, which is the value of an SRows field that was never set. Otherwise
    // row n is taken as the nth widget of the dump, so the dump must list the widgets in table
    // order. Each call walks the tree anew, so fetch a widget once when it is needed repeatedly.
    if (!m_root || row < 1)
        return nullptr;
    const std::vector<UIF::CUIFWidget*> widgets = CWindowDump::widgets(m_root);
    return static_cast<size_t>(row) <= widgets.size() ? widgets[static_cast<size_t>(row - 1)]
                                                      : nullptr;
}

void CUIWinZLT::attachAfterBuild(const std::vector<UIF::CUIFWidget*>& widgets)
{
    const SRows& r = rows();
    // Turns a row number into a widget of the one dump made by build. An unset row or one beyond
    // the tree makes at() throw instead of giving null, unlike getWidget.
    auto at = [&widgets](int row) { return widgets.at(static_cast<size_t>(row - 1)); };

    // The five keys that a locked selection disables.
    UIF::CUIFPresentationModel* selectionType = getModelPatternSelectionType();
    // The unchecked cast relies on these five rows being action buttons in the table. Only rows of
    // a clickable type may be added to the list. The model is the one that also picks the card of
    // the selection deck.
    for (int row : {r.saveButton, r.resetButton, r.securityButton, r.zltOnButton, r.zltOffButton})
        static_cast<UIF::CUIFClickable*>(at(row))->setEnableModel(selectionType);

    // The securing keys serve as the favourite function while they show.
    for (int row : {r.securingZLT, r.securingFreeHand})
    {
        // The two keys lie on different cards of one deck, so they are not on screen together and
        // can share a function number. Unregistering is tied to the key rather than to the number,
        // and is added only if there was a registration.
        UIF::CUIFWidget* key = at(row);
        if (UICI::IUIAction* registration =
                UICUtil::CUIFavoriteFunction::createRegisterWidgetAction(FAVORITE_FUNCTION, key))
        {
            key->addShowAction(registration);
            key->addHideAction(UICUtil::CUIFavoriteFunction::createUnregisterWidgetAction(key));
        }
    }

    // Without a clock window the key gets no click action and merely displays its model.
    if (UICI::IUIAction* clockWindow = UICI::getClockWindow())
        at(r.clockButton)->addClickAction(clockWindow);

    // The help text: its first page, its history keys and the knobs that scroll it.
    auto* help = dynamic_cast<UIF::CUIFHTMLPanel*>(at(r.helpText));
    TCSI_ASSERT(help != nullptr);
    help->openPage(HELP_PAGE, true);
    help->setHistoryBackItem(at(r.previousButton));
    help->setHistoryForwardItem(at(r.nextButton));
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* knobs = getMIEMapAction();
    // The scroll model belongs to the built panel and is no parameter, so the table's knob helper
    // cannot express it and the knobs are attached here by value.
    UIF::CUIFValueModel* scroll = help->getScrollModel();
    // Either knob scrolls the text: 720 degrees means two full turns from the top of the page to
    // its end, and the step of 0 leaves the movement smooth.
    for (int16_t knob : {1, 2})
        help->addShowAction(knobs->pushValueAction(knob, scroll, HELP_KNOB_ANGLE, 0.0F));
    // Each knob pushed on show is popped on hide, which gives both back when the help page closes.
    for (int16_t knob : {1, 2})
        help->addHideAction(knobs->popAction(knob));
}

} // namespace UICKR7
