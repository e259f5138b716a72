// The optical foot sensor page of the signals group (4l): a 140 by 140 card deck on the optical
// presser-foot recognition's result (parameter 355, 1 to 9), one drawn card per result. Nothing
// on the page changes the card: the deck follows the parameter, which the recognition publishes
// whenever its result changes, and a value no card has leaves the shown card in place. The page
// starts no test; OK and ESC send the technician's verdict and lead back to "4 Signals".
//
// The deck does not follow the parameter's adapter itself: a deck that selects by user value
// shows no card for a value none has, and the drawing must stay. Its model keeps the last result
// that has a card (0, no card, before the first) and is shown from the start, so before any
// result the deck shows its silver ground.
//
// Every card draws the same two 45 by 45 patches (violet at the top right, sky-blue at the lower
// left) and three stripes; the cards differ in their yellow bars and patches (an upright bar
// stands between a patch above and one below it, a flat bar between a patch on its left and one
// on its right) and in which patch carries the light.
//
// Each page is its table: row 1 its panel, then its widgets numbered from 2 in build order.
#include "parameters/PARI/EParameterId.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"

#include <array>
#include <vector>

namespace UICKR7
{

// Named, as the other sources of the window are built in one unit with this one.
namespace ServiceOpticalFoot
{

using Layout = CUIWinServiceLayout;

SLook look(const char* column)
{
    return CUIWinServiceLooks::look("optical foot page", column);
}

constexpr int FirstCard = 1;
constexpr int LastCard = 9;

UIF::CUIFPresentationModel* cardResult(UICI::IUIWinAdapter& window)
{
    return new SrcPage::CHeldValueModel(
        SrcPage::srcWin(window).getParameter(PARI::TAV_PRESSER_FOOT_OPTIC_RECOGNIZED), FirstCard,
        LastCard);
}

struct SRect
{
    int16_t x, y;
    uint16_t w, h;
};

// A card of the deck: its yellow parts in creation order and which patch is lit.
struct SCard
{
    std::vector<SRect> bars;
    std::vector<SRect> patches;
    bool violetLit;
    bool skyBlueLit;
};

// Cards 1 to 9, in the order they are added.
const std::array<SCard, 9>& cards()
{
    static const std::array<SCard, 9> table{{
        {{{30, 50, 4, 40}}, {{6, 4, 50, 50}}, false, true},
        {{{106, 50, 4, 40}}, {{82, 86, 50, 50}}, true, false},
        {{{50, 109, 41, 4}}, {{82, 86, 50, 50}}, false, true},
        {{{52, 28, 41, 4}}, {{6, 4, 50, 50}}, true, false},
        {{{105, 48, 4, 44}, {29, 49, 4, 43}}, {{82, 86, 50, 50}, {6, 4, 50, 50}}, true, true},
        {{{47, 109, 41, 4}, {52, 26, 41, 4}}, {{82, 86, 50, 50}, {6, 4, 50, 50}}, true, true},
        {{}, {}, false, false},
        {{{19, 50, 4, 46}}, {{8, 4, 25, 50}}, false, true},
        {{{38, 51, 4, 46}}, {{28, 4, 25, 50}}, false, true},
    }};
    return table;
}

// Appends the card (a child of the deck at deckRow) and its parts, numbered on from the page's
// last row.
void appendCard(Layout::SPage& rows, int deckRow, int userValue, const SCard& card)
{
    const int cardRow = static_cast<int>(rows.size()) + 1;
    rows.push_back(SWidget(cardRow, EWidget::Panel, deckRow, 0, 0, 140, 140)
                       .asContainer()
                       .userValue(static_cast<float>(userValue))
                       .look(look("plain")));
    auto part = [&](const SRect& r, const char* column) {
        rows.push_back(
            SWidget(static_cast<int>(rows.size()) + 1, EWidget::Panel, cardRow, r.x, r.y, r.w, r.h)
                .look(look(column)));
    };
    for (const SRect& bar : card.bars)
        part(bar, "N: k2, fill yellow, frame cream");
    for (const SRect& patch : card.patches)
        part(patch, "N: k8, fill yellow, frame cream");
    part({85, 8, 45, 45}, card.violetLit ? "N: k8, fill violet, frame black, bitmap `LIGHT` C/M"
                                         : "N: k8, fill violet, frame black");
    part({10, 88, 45, 45}, card.skyBlueLit ? "N: k8, fill sky-blue, frame black, bitmap `LIGHT` C/M"
                                           : "N: k8, fill sky-blue, frame black");
    part({14, 12, 13, 35}, "N: k2, fill orange");
    part({34, 12, 13, 35}, "N: k2, fill sea-green");
    part({101, 94, 13, 35}, "N: k2, fill crimson");
}

Layout::SPage opticalFootPage()
{
    constexpr int DeckRow = 5;
    Layout::SPage rows{
        Layout::card(),
        SWidget(2, EWidget::Panel, 1, 8, 10, 300, 30)
            .look(look(R"(title bar "4l Optical Foot Sensor")")),
        SWidget(3, EWidget::ActionButton, 1, 273, 196, 40, 35)
            .bind(SModel::logic(SrcPage::cancelConfirmationModel))
            .look(look("model bitmap button `ESC`"))
            .onClick(SrcPage::confirmCancel),
        SWidget(4, EWidget::ActionButton, 1, 223, 196, 40, 35)
            .look(look("bitmap button `OK`"))
            .onClick(SrcPage::confirmOK),
        // Select mode 1: the card whose user value is the result; none before the first result.
        SWidget(DeckRow, EWidget::CardDeck, 1, 85, 49, 140, 140)
            .asContainer()
            .bind(SModel::logic(cardResult))
            .selectMode(1)
            .look(look("N: k2, fill silver, frame mid-grey")),
    };
    for (size_t i = 0; i < cards().size(); ++i)
        appendCard(rows, DeckRow, static_cast<int>(i) + 1, cards()[i]);
    return rows;
}

} // namespace ServiceOpticalFoot

CUIWinServiceGroups::SGroup CUIWinServiceGroups::opticalFoot()
{
    using Layout = CUIWinServiceLayout;
    return {
        // SensorButtonHoleFoot, "4l Optical Foot Sensor"
        {Layout::testPage(48), ServiceOpticalFoot::opticalFootPage()},
    };
}

} // namespace UICKR7
