/*
 * Exercises reference counting, observer notification and value derivation on the UIF models
 * directly, with no window or drawing. A test builds models with new, which leaves their count at
 * 0, and hands them to a TUIFRef or another model that takes the first reference. It then changes
 * a source through its setters and checks what the observers heard and what the dependent models
 * now answer. Observers are plain locals that the models do not own, so tests take them off the
 * model again before they go out of scope. Misuse that the framework treats as fatal is checked
 * with death tests, which run the statement in a child process and match its error output.
 */
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFDerivedValueModels.h"
#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"
#include "ui_framework/UIF/CUIFSmallObjectAllocator.h"
#include "ui_framework/UIF/IUIFActionCB.h"
#include "ui_framework/UIF/TUIFSmallVector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace UIF;

namespace modelstest
{

// Counts the notifications of the models it observes.
struct Observer : CUIFModelCB
{
    // The count goes up before the callback runs, so it already includes the current notification.
    // A test that needs no more than the number leaves onChange empty, and the call is then
    // skipped.
    void modelChanged(CUIFModel* model) override
    {
        ++count;
        if (onChange)
            onChange(model);
    }
    int count = 0;
    std::function<void(CUIFModel*)> onChange;
};

// A counted object that says when it goes.
struct Tracked : CUIFDefaultPresentationModel
{
    // The flag belongs to the test and is written from the destructor, so it has to outlive the
    // object.
    explicit Tracked(bool* gone) : m_gone(gone) {}
    ~Tracked() override { *m_gone = true; }
    bool* m_gone;
};

// The count goes 0, 2, 1, 0. Clearing the second reference leaves the object alive, and the end of
// the inner block drops the last one. After that block the raw pointer dangles, so the test looks
// at the flag alone.
TEST(IUIFReferenceCounted, LastReleaseDestroys)
{
    bool gone = false;
    Tracked* model = new Tracked(&gone);
    EXPECT_EQ(0, model->getRefCount());
    {
        TUIFRef<CUIFModel> first(model);
        TUIFRef<CUIFModel> second(model);
        EXPECT_EQ(2, model->getRefCount());
        second = nullptr;
        EXPECT_FALSE(gone);
    }
    EXPECT_TRUE(gone);
}

// Kept alive by its owner: the count is checked without the memory going.
struct Kept : IUIFReferenceCounted
{
    // The death test puts this object on the stack, where the delete that normally follows a count
    // of 0 would be invalid. With nothing done here, the second release reaches the count check on
    // an object that still exists.
    void destroy() override {}
};

TEST(IUIFReferenceCountedDeathTest, MisuseIsFatal)
{
    EXPECT_DEATH(
        {
            Kept kept;
            kept.addRef();
            kept.release();
            kept.release();
        },
        "released more often");
    // Calls destroy directly while the count is 1, bypassing release.
    EXPECT_DEATH(
        {
            auto* model = new CUIFDefaultPresentationModel();
            model->addRef();
            model->destroy();
        },
        "destroyed while still referenced");
    EXPECT_DEATH(CUIFValueModel::CUIFSelectedModel(nullptr), "without a value model");
}

TEST(CUIFModel, ObserversAreKeptOnceAndToldInOrder)
{
    TUIFRef<CUIFDefaultPresentationModel> model(new CUIFDefaultPresentationModel());
    std::vector<int> order;
    Observer a, b;
    a.onChange = [&](CUIFModel*) { order.push_back(1); };
    b.onChange = [&](CUIFModel*) { order.push_back(2); };
    model->addObserver(&a);
    model->addObserver(&b);
    // The second registration of the same observer is ignored. Otherwise the count would be 3 and
    // the order below would read 1, 2, 1.
    model->addObserver(&a);
    EXPECT_EQ(2u, model->getObserverCount());
    model->setSelected(true);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    model->setSelected(true); // no change, nobody told
    EXPECT_EQ(2u, order.size());
    // An observer that removes another during the round: the removed one is not told.
    a.onChange = [&](CUIFModel* m) { m->removeObserver(&b); };
    // Selected is true at this point, so this is a real change and starts a round. The first
    // observer runs first and removes the second before its turn comes.
    model->setSelected(false);
    // The 1 is left from the first change; the round just run did not reach this observer.
    EXPECT_EQ(1, b.count);
    model->removeObserver(&a);
    EXPECT_EQ(0u, model->getObserverCount());
}

// Past the observer kept inside the model and past the round's own room: twelve observers are
// told in the order they came, one removed from the middle leaves the others' order, and one
// added during a round is told from the next round on.
TEST(CUIFModel, ManyObserversKeepTheirOrderThroughRemovalsAndRounds)
{
    TUIFRef<CUIFDefaultPresentationModel> model(new CUIFDefaultPresentationModel());
    std::vector<int> order;
    // Twelve are registered up front; the last one, index 12, is kept back to be added during a
    // round.
    Observer observers[13];
    // The index is captured by value because the callbacks run after the loop variable has gone.
    for (int i = 0; i < 13; ++i)
        observers[i].onChange = [&order, i](CUIFModel*) { order.push_back(i); };
    for (int i = 0; i < 12; ++i)
        model->addObserver(&observers[i]);
    model->removeObserver(&observers[5]);
    // Replaces the callback of the last registered observer. It adds number 12 while the round is
    // in progress, and the first expected list still ends at 11. In the second round it adds
    // number 12 again, which changes nothing because an observer is kept once.
    observers[11].onChange = [&](CUIFModel* m) {
        order.push_back(11);
        m->addObserver(&observers[12]);
    };
    model->setSelected(true);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}));
    order.clear();
    model->setSelected(false);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}));
    // This includes number 5, which was removed earlier, so removing an observer that is not
    // registered must be harmless.
    for (Observer& observer : observers)
        model->removeObserver(&observer);
    EXPECT_EQ(0u, model->getObserverCount());
}

TEST(TUIFSmallVector, GrowsPastItsInsideRoomAndErasesInOrder)
{
    // Room for two elements inside, so the six pushes below have to move the list to larger
    // storage and keep the order.
    TUIFSmallVector<int*, 2> list;
    int values[6] = {};
    for (int& v : values)
        list.push_back(&v);
    ASSERT_EQ(6u, list.size());
    // The end of the range is exclusive: indexes 1 and 2 go, leaving values 0, 3, 4, 5. Erasing
    // the first element then leaves 3, 4, 5.
    list.erase(list.begin() + 1, list.begin() + 3);
    list.erase(list.begin());
    EXPECT_EQ((std::vector<int*>{&values[3], &values[4], &values[5]}),
              std::vector<int*>(list.begin(), list.end()));
    // The destination has to have room for the whole list, here three elements. Taking them
    // empties the list but leaves it usable, as the push afterwards shows.
    int* taken[3] = {};
    list.takeInto(taken);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(&values[5], taken[2]);
    list.push_back(&values[0]);
    EXPECT_EQ(&values[0], *list.begin());
}

TEST(CUIFPresentationModel, FreshModelsAnswerThePlainDefaults)
{
    TUIFRef<CUIFPresentationModel> plain(new CUIFPresentationModel());
    TUIFRef<CUIFDefaultPresentationModel> stored(new CUIFDefaultPresentationModel());
    // The cast gives both list entries the same pointer type, which the loop needs to deduce its
    // initializer list. The base class, which stores nothing, and the storing class must give the
    // same first answers.
    for (CUIFPresentationModel* m :
         {plain.get(), static_cast<CUIFPresentationModel*>(stored.get())})
    {
        EXPECT_FALSE(m->isSelected());
        EXPECT_TRUE(m->isEnabled());
        EXPECT_FALSE(m->isHighlighted());
        EXPECT_TRUE(m->isVisible());
        EXPECT_EQ(nullptr, m->getName());
        EXPECT_EQ(nullptr, m->getBitmapProvider());
        EXPECT_EQ(nullptr, m->getNumericValueProvider());
        EXPECT_EQ(nullptr, m->getTextProvider());
    }
    // The plain setters do nothing.
    plain->setSelected(true);
    EXPECT_FALSE(plain->isSelected());
    // Framework objects come from the small-object allocator.
    bool inChunk = false;
    const auto* address = reinterpret_cast<const unsigned char*>(stored.get());
    // Chunks are looked up by block size, so the size asked for must be that of the class actually
    // created. The object must start within the 2048 bytes that follow some chunk's data pointer.
    for (const auto& c :
         CUIFSmallObjectAllocator::getInstance().getChunks(sizeof(CUIFDefaultPresentationModel)))
        inChunk = inChunk || (address >= c.data && address < c.data + 2048);
    EXPECT_TRUE(inChunk);
}

TEST(CUIFDefaultValueModel, NotifiesRealChangesAndHighlightsAwayFromTheDefault)
{
    TUIFRef<CUIFDefaultValueModel> model(new CUIFDefaultValueModel());
    Observer seen;
    model->addObserver(&seen);
    EXPECT_FLOAT_EQ(1.0f, model->getMaximum());
    EXPECT_FALSE(model->isHighlighted());

    // The value is already 0, so setting it again is no change and nobody is told.
    model->setValue(0.0f);
    EXPECT_EQ(0, seen.count);
    model->setValue(0.5f);
    EXPECT_EQ(1, seen.count);
    EXPECT_TRUE(model->isHighlighted());
    // Highlighted is derived: it is true while the value differs from the default. Moving the
    // default to 0.5 turns it off without touching the value, and that still counts as a change.
    model->setDefaultValue(0.5f);
    EXPECT_EQ(2, seen.count);
    EXPECT_FALSE(model->isHighlighted());

    // No clamping: the widgets apply the limits.
    model->setValue(7.0f);
    // The maximum is still 1 here, so a caller that needs the value within its limits has to clamp
    // it itself.
    EXPECT_FLOAT_EQ(7.0f, model->getValue());
    model->setMinimum(3.0f);
    EXPECT_FLOAT_EQ(3.0f, model->getMinimum());
    model->setEnabled(false);
    model->setEnabled(false);
    // The five are the value 0.5, the default 0.5, the value 7, the minimum 3 and the first
    // disabling. The repeated disabling adds none.
    EXPECT_EQ(5, seen.count);
    // Selected and highlighted cannot be set on it.
    model->setSelected(true);
    model->setHighlighted(false);
    EXPECT_FALSE(model->isSelected());
    EXPECT_EQ(5, seen.count);
    model->removeObserver(&seen);
}

TEST(CUIFValueModel, OneNumericProviderFollowsTheModelAndOutlivesItSafely)
{
    // Counted by hand rather than through a TUIFRef, so that the test decides exactly when the
    // last reference goes.
    auto* model = new CUIFDefaultValueModel();
    model->addRef();
    IUIFNumericValueProvider* provider = model->getNumericValueProvider();
    EXPECT_EQ(provider, model->getNumericValueProvider());
    model->setValue(2.5f);
    EXPECT_FLOAT_EQ(2.5f, provider->getValue());
    // A widget that still holds the provider when the model goes reads 0, not freed memory.
    provider->addRef();
    // Takes the model's count from 1 to 0 and destroys it, while the reference taken just above
    // keeps the provider.
    model->release();
    EXPECT_FLOAT_EQ(0.0f, provider->getValue());
    provider->release();
}

// A value model with two items.
struct ItemModel : CUIFDefaultValueModel
{
    ItemModel()
    {
        items[0] = new CUIFSimpleTextPresentationModel("off", false);
        items[1] = new CUIFSimpleTextPresentationModel("on", false);
    }
    // Matches the value exactly: 0 gives "off", 1 gives "on", and anything else has no item and
    // gives null. The items stay owned by this model, so the caller gets a borrowed pointer.
    CUIFPresentationModel* getItem(float value) override
    {
        return value == 0.0f ? items[0].get() : value == 1.0f ? items[1].get() : nullptr;
    }
    TUIFRef<CUIFPresentationModel> items[2];
};

TEST(CUIFValueModel, SelectedModelPresentsTheCurrentItem)
{
    TUIFRef<ItemModel> values(new ItemModel());
    TUIFRef<CUIFValueModel::CUIFSelectedModel> selected(
        new CUIFValueModel::CUIFSelectedModel(values.get()));
    Observer seen;
    selected->addObserver(&seen);
    EXPECT_STREQ("off", selected->getTextProvider()->getText());
    EXPECT_TRUE(selected->isVisible());
    // The selected model observes the value model and passes the change on, so one change of value
    // reaches its own observer once.
    values->setValue(1.0f);
    EXPECT_EQ(1, seen.count);
    EXPECT_STREQ("on", selected->getTextProvider()->getText());
    // No item belongs to 5. The selected model then answers no text provider and reports itself
    // invisible, rather than keeping the previous item.
    values->setValue(5.0f);
    EXPECT_EQ(nullptr, selected->getTextProvider());
    EXPECT_FALSE(selected->isVisible());
    selected->removeObserver(&seen);
    // Drops the sole reference; on its way out the selected model must take itself off the value
    // model's observers, or a later change would call a destroyed object.
    selected = nullptr;
    EXPECT_EQ(0u, values->getObserverCount());
}

TEST(CUIFSimpleTextProvider, CopiesOrBorrows)
{
    const char* text = "stitch";
    TUIFRef<CUIFSimpleTextProvider> borrowed(new CUIFSimpleTextProvider(text, false));
    TUIFRef<CUIFSimpleTextProvider> copied(new CUIFSimpleTextProvider(text, true));
    TUIFRef<CUIFSimpleTextProvider> empty(new CUIFSimpleTextProvider("", true));
    // Compares addresses, not characters: the borrowing provider hands back the caller's own
    // pointer, so that text has to live as long as the provider. The copying one must answer a
    // different address with equal characters.
    EXPECT_EQ(text, borrowed->getText());
    EXPECT_NE(text, copied->getText());
    EXPECT_STREQ("stitch", copied->getText());
    EXPECT_EQ(nullptr, empty->getText());
}

// A source with limits and a value.
CUIFDefaultValueModel* valueModel(float value, float minimum, float maximum)
{
    // Returned with a count of 0: whoever takes the first reference owns it, here a TUIFRef or a
    // derived model.
    auto* m = new CUIFDefaultValueModel();
    m->setMaximum(maximum);
    m->setMinimum(minimum);
    m->setValue(value);
    return m;
}

TEST(CUIFDerivedValueModels, ValuesAndLimits)
{
    struct Case
    {
        const char* what;
        CUIFValueModel* model;
        float value, minimum, maximum;
    };
    auto* two = valueModel(2, 0, 0);
    // Increments shift value and limits alike: 3 in 0 to 5, incremented by 1 in -1 to 2, gives 4
    // in -1 to 7. A negative factor swaps the limits: 1 to 4 times -2 gives -8 to -2, not -2 to
    // -8. The max model answers its source's maximum plus the offset, 4 + 1 = 5, but leaves the
    // limits at 1 to 4, so its value may lie outside them. A missing source counts as 0
    // throughout, except that the selected model keeps its range of 0 to 1.
    const Case cases[] = {
        {"incremented -0.1", new CUIFIncrementedValueModel(valueModel(3, 0, 5), -0.1f), 2.9f, -0.1f,
         4.9f},
        {"incremented by a model, no source", new CUIFIncrementedValueModel(nullptr, two), 2, 0, 0},
        {"incremented by a model",
         new CUIFIncrementedValueModel(valueModel(3, 0, 5), valueModel(1, -1, 2)), 4, -1, 7},
        {"multiplied -2", new CUIFMultipliedValueModel(valueModel(3, 1, 4), -2), -6, -8, -2},
        {"multiplied 0.5", new CUIFMultipliedValueModel(valueModel(3, 1, 4), 0.5f), 1.5f, 0.5f, 2},
        {"multiplied, no source", new CUIFMultipliedValueModel(nullptr, 3), 0, 0, 0},
        {"max +1", new CUIFMaxValueModel(valueModel(3, 1, 4), 1), 5, 1, 4},
        {"max, no source", new CUIFMaxValueModel(nullptr, 1), 0, 0, 0},
        {"selected, no source", new CUIFSelectedValueModel(nullptr, true), 0, 0, 1},
        {"value-state", new CUIFValueStateModel(valueModel(3, 1, 4), valueModel(0, 0, 1)), 3, 1, 4},
    };
    for (const Case& c : cases)
    {
        // Takes the first reference to the model, so that it and the sources it holds are released
        // at the end of each pass.
        TUIFRef<CUIFValueModel> hold(c.model);
        EXPECT_FLOAT_EQ(c.value, c.model->getValue()) << c.what;
        EXPECT_FLOAT_EQ(c.minimum, c.model->getMinimum()) << c.what;
        EXPECT_FLOAT_EQ(c.maximum, c.model->getMaximum()) << c.what;
    }
}

TEST(CUIFDerivedValueModels, StatesComeFromTheirSources)
{
    TUIFRef<CUIFDefaultPresentationModel> state(new CUIFDefaultPresentationModel());
    // The flag chooses which state becomes the number: false follows highlighted, true follows
    // selected. Both models share one source, so the steps below show that each reacts to its own
    // state alone.
    TUIFRef<CUIFSelectedValueModel> byHighlight(new CUIFSelectedValueModel(state.get(), false));
    TUIFRef<CUIFSelectedValueModel> bySelection(new CUIFSelectedValueModel(state.get(), true));
    state->setSelected(true);
    EXPECT_FLOAT_EQ(0, byHighlight->getValue());
    EXPECT_FLOAT_EQ(1, bySelection->getValue());
    state->setHighlighted(true);
    EXPECT_FLOAT_EQ(1, byHighlight->getValue());
    // The source's selection shows up as the value 1 and is not passed on as this model's own
    // selected state.
    EXPECT_FALSE(bySelection->isSelected());

    // Value-state: one model's value with another's state; its value can be set.
    TUIFRef<CUIFDefaultValueModel> value(valueModel(1, 0, 5));
    TUIFRef<CUIFValueStateModel> both(new CUIFValueStateModel(value.get(), state.get()));
    EXPECT_TRUE(both->isSelected());
    EXPECT_TRUE(both->isHighlighted());
    // Written through to the value source; the combined model has no value of its own.
    both->setValue(4);
    EXPECT_FLOAT_EQ(4, value->getValue());
    both->setMaximum(9); // only the value is settable
    EXPECT_FLOAT_EQ(5, value->getMaximum());

    // Incremented: visible without a source; otherwise S or I.
    TUIFRef<CUIFIncrementedValueModel> alone(new CUIFIncrementedValueModel(nullptr, 1.0f));
    EXPECT_TRUE(alone->isVisible());
    EXPECT_FALSE(alone->isEnabled());
}

TEST(CUIFNumericTextPresentationModel, RoundsHalfAwayAtItsResolution)
{
    struct Case
    {
        const char* format;
        float resolution;
        float value;
        const char* text;
    };
    // The value is rounded to a whole number of steps before it is printed: 1.26 at 0.1 is 12.6
    // steps, so 13, shown as 1.3; 1.2 at 0.5 is 2.4 steps, so 2, shown as 1.0. The -0.4 must not
    // come out as "-0", which printf alone would give. The 5e9 does not fit a 32-bit integer, so
    // the rounding must not pass through one. An escaped percent sign does not count as a number
    // in the format.
    const Case cases[] = {
        {"%.1f mm", 0.1f, 1.26f, "1.3 mm"}, {"%.1f mm", 0.1f, -1.26f, "-1.3 mm"},
        {"%.0f", 1.0f, 1.5f, "2"},          {"%.0f", 1.0f, -1.5f, "-2"},
        {"%.0f", 1.0f, -0.4f, "0"},         {"%.1f", 0.5f, 1.2f, "1.0"},
        {"%.1f", 0.5f, 1.3f, "1.5"},        {"%.0f", 1.0f, 5e9f, "5000000000"},
        {"100%% %g", 1.0f, 7.0f, "100% 7"},
    };
    for (const Case& c : cases)
    {
        TUIFRef<CUIFDefaultValueModel> value(valueModel(c.value, -1e38f, 1e38f));
        TUIFRef<CUIFNumericTextPresentationModel> text(
            new CUIFNumericTextPresentationModel(value.get(), c.format, c.resolution));
        EXPECT_STREQ(c.text, text->getTextProvider()->getText()) << c.format << " " << c.value;
    }
}

TEST(CUIFNumericTextPresentationModel, LongTextsAreCutAtTheBuffer)
{
    // The run of x is already longer than the text that can be kept, so the number after it is
    // lost entirely and 59 characters remain.
    std::string format(100, 'x');
    format.append("%.0f");
    TUIFRef<CUIFDefaultValueModel> value(new CUIFDefaultValueModel());
    TUIFRef<CUIFNumericTextPresentationModel> text(
        new CUIFNumericTextPresentationModel(value.get(), format.c_str()));
    EXPECT_EQ(std::string(59, 'x'), text->getText());
}

TEST(CUIFNumericTextPresentationModelDeathTest, FormatsOtherThanOneNumberAreFatal)
{
    TUIFRef<CUIFDefaultValueModel> value(new CUIFDefaultValueModel());
    // The format is handed one floating-point number. With %s it would be read as a pointer, a
    // second %f would read an argument that was not passed, and the star in %*f would take an int
    // for the width. All are refused at construction, before any text is made.
    EXPECT_DEATH(CUIFNumericTextPresentationModel(value.get(), "%s"), "not one number");
    EXPECT_DEATH(CUIFNumericTextPresentationModel(value.get(), "%f %f"), "not one number");
    EXPECT_DEATH(CUIFNumericTextPresentationModel(value.get(), "%*f"), "not one number");
    EXPECT_DEATH(CUIFNumericTextPresentationModel(value.get(), nullptr), "not one number");
    EXPECT_DEATH(CUIFNumericTextPresentationModel(nullptr, "%f"), "without a value model");
    EXPECT_DEATH(CUIFNumericTextPresentationModel(value.get(), "%f", 0), "resolution");
}

TEST(CUIFDerivedValueModels, AChainTellsTheWidgetAtItsEndOncePerChange)
{
    TUIFRef<CUIFDefaultValueModel> source(valueModel(1, 0, 10));
    // Each model holds the one inside it, so the end reference keeps the whole chain alive. The
    // text follows the source as value * 2 + 0.5: 1 gives 2.5 and 3 gives 6.5.
    TUIFRef<CUIFNumericTextPresentationModel> end(new CUIFNumericTextPresentationModel(
        new CUIFIncrementedValueModel(new CUIFMultipliedValueModel(source.get(), 2), 0.5f), "%.1f",
        0.1f));
    EXPECT_STREQ("2.5", end->getText());
    Observer widget;
    std::string seenText;
    // The cast down is valid because this observer is registered on the end model alone, which is
    // a presentation model. Reading the text inside the callback proves that it was refreshed
    // before the notification went out.
    widget.onChange = [&](CUIFModel* m) {
        seenText = static_cast<CUIFPresentationModel*>(m)->getTextProvider()->getText();
    };
    end->addObserver(&widget);
    source->setValue(3);
    EXPECT_EQ(1, widget.count);
    EXPECT_EQ("6.5", seenText); // the text is new when the widget hears of it
    source->setValue(3);
    EXPECT_EQ(1, widget.count);
    end->removeObserver(&widget);
    // Dropping the end of the chain releases the models in between and unhooks them.
    end = nullptr;
    EXPECT_EQ(0u, source->getObserverCount());
    // Back to the test's own reference, so the chain has returned the one it took.
    EXPECT_EQ(1, source->getRefCount());
}

// An action that records the widget it ran for.
struct RecordingAction : IUIFActionCB
{
    // Keeps a reference and a pointer to locals of the test, which must outlive the action.
    RecordingAction(std::vector<CUIFWidget*>& runs, bool* gone) : m_runs(runs), m_gone(gone) {}
    ~RecordingAction() override { *m_gone = true; }
    void execute(CUIFWidget* source) override { m_runs.push_back(source); }
    std::vector<CUIFWidget*>& m_runs;
    bool* m_gone;
};

TEST(CUIFActionPosToActionCB, RunsThePlainActionAndReleasesItOnce)
{
    std::vector<CUIFWidget*> runs;
    bool gone = false;
    auto* action = new RecordingAction(runs, &gone);
    action->addRef();
    auto* adapter = new CUIFActionPosToActionCB(action);
    adapter->addRef();
    // One reference is the test's and one is the adapter's, taken when it was constructed.
    EXPECT_EQ(2, action->getRefCount());
    // A distinct address to recognise, not a real widget: the action stores the pointer and never
    // reads through it.
    auto* widget = reinterpret_cast<CUIFWidget*>(&runs);
    // The cast selects the interface whose execute also takes a position. The plain action has no
    // parameters for 12 and 34, so the widget is all that reaches it.
    static_cast<IUIFActionPosCB*>(adapter)->execute(widget, 12, 34);
    EXPECT_EQ(runs, (std::vector<CUIFWidget*>{widget}));
    // Destroys the adapter, which gives back exactly one reference: the count falls from 2 to 1
    // and the action survives until the test releases its own.
    adapter->release();
    EXPECT_EQ(1, action->getRefCount());
    EXPECT_FALSE(gone);
    action->release();
    EXPECT_TRUE(gone);
}

} // namespace modelstest
