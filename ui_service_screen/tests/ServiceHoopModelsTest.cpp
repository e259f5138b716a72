// The embroidery pages' bindings of the hoop model in a build without one, on decks as the pages
// build them: the hoop cards' deck (index mode, five cards), the jog deck (select mode, its one
// card for the large oval hoop), the hoop row's deck (index mode, two cards) and the lamps. The
// pages with the hoop model are shown on the booted machine (ServicePageEmbroideryTest.cpp).
#include "ui_service_screen/UICKR7/CUIWinServiceHoopModels.h"

#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/tests/KitWindow.h"

namespace
{

using UICKR7::CUIWinServiceHoopModels;

class ServiceHoopModels : public kitwindow::KitWindowTest
{
protected:
    // A deck on the model with the cards, their user values 0, 1, 2 ...; its maximum set from
    // the cards as the window builder sets it.
    UIF::CUIFCardDeck* deck(UIF::CUIFValueModel* model, int cards, int selectMode)
    {
        auto* d = new UIF::CUIFCardDeck(0, 0, 100, 50, model);
        d->setSelectMode(selectMode);
        model->setMaximum(model->getMinimum() + static_cast<float>(cards - 1));
        for (int i = 0; i < cards; ++i)
        {
            auto* card = new UIF::CUIFPanel(0, 0, 100, 50);
            card->setUserValue(static_cast<float>(i));
            d->addCard(card);
        }
        window->add(d, false);
        return d;
    }
    static int shown(UIF::CUIFCardDeck* d)
    {
        const auto& cards = d->getCards();
        for (size_t i = 0; i < cards.size(); ++i)
            if (cards[i] == d->getShownCard())
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(ServiceHoopModels, WithoutAHoopModelNoHoopIsSelectedRecognisedOrSensed)
{
    const struct
    {
        const char* what;
        UIF::CUIFValueModel* model;
        int cards;
        int selectMode;
        int shown;
    } decks[] = {
        {"hoop cards", CUIWinServiceHoopModels::selectedHoop(nullptr), 5, 0, -1},
        {"jog pad", CUIWinServiceHoopModels::selectedHoop(nullptr), 3, 1, -1},
        {"hoop row", CUIWinServiceHoopModels::hoopRecognised(nullptr), 2, 0, 0},
    };
    for (const auto& d : decks)
        EXPECT_EQ(shown(deck(d.model, d.cards, d.selectMode)), d.shown) << d.what;
    for (auto* sensor :
         {CUIWinServiceHoopModels::xSensor(nullptr), CUIWinServiceHoopModels::ySensor(nullptr)})
    {
        UIF::TUIFRef<UIF::CUIFPresentationModel> held(sensor);
        EXPECT_FALSE(sensor->isHighlighted());
    }
}

} // namespace
