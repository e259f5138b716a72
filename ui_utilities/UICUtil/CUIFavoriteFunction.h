// The machine's favourite-function key on the screen: buttons that can serve as the favourite
// register under a function number while they are shown, the favourite's number is
// TAV_FAVORITE_FUNCTION of the public set "UIIFavoriteFunctions" (5 while it has no number), and
// invoking the favourite clicks the first button registered under that number, as a touch
// would (a hidden or disabled button does not react). There is at most one object; the
// class-level operations work on it and do nothing without it. Window thread.
#pragma once

#include "parameters/PARI/CPublicParamSetPacker.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <memory>
#include <utility>
#include <vector>

namespace UIF
{
class CUIFWidget;
}

namespace UICUtil
{

class CUIFavoriteFunction : public UICI::IUIThing
{
public:
    static constexpr const char* kSetName = "UIIFavoriteFunctions";
    static constexpr int kDefaultFunction = 5;

    // A missing favourite-function object is a broken invariant in each constructor, and so is
    // a null widget.
    class CActionInvokeFavoriteFunction : public UICI::IUIAction
    {
    public:
        explicit CActionInvokeFavoriteFunction(CUIFavoriteFunction* owner);
        void doExecute(int argument) override;

    private:
        CUIFavoriteFunction* m_owner;
    };

    class CActionRegisterWidget : public UICI::IUIAction
    {
    public:
        CActionRegisterWidget(CUIFavoriteFunction* owner, int functionNumber,
                              UIF::CUIFWidget* widget);
        void doExecute(int argument) override;

    private:
        CUIFavoriteFunction* m_owner;
        int m_functionNumber;
        UIF::CUIFWidget* m_widget;
    };

    class CActionUnregisterWidget : public UICI::IUIAction
    {
    public:
        CActionUnregisterWidget(CUIFavoriteFunction* owner, UIF::CUIFWidget* widget);
        void doExecute(int argument) override;

    private:
        CUIFavoriteFunction* m_owner;
        UIF::CUIFWidget* m_widget;
    };

    // A second object is a broken invariant.
    CUIFavoriteFunction();
    ~CUIFavoriteFunction() override;

    static CUIFavoriteFunction* getInstance();
    // The object's invoke action, or null.
    static UICI::IUIAction* getInvokeAction();
    // New actions without a reference (the caller holds them), or null without the object.
    static UICI::IUIAction* createRegisterWidgetAction(int functionNumber, UIF::CUIFWidget* widget);
    static UICI::IUIAction* createUnregisterWidgetAction(UIF::CUIFWidget* widget);
    static int getFavoriteFunction();
    static void invokeFavoriteFunction();
    // Clicks the first widget registered under the number; nothing when there is none.
    static void invokeFunction(int functionNumber);
    static void registerWidget(int functionNumber, UIF::CUIFWidget* widget);
    // Removes every registration of the widget.
    static void unregisterWidget(UIF::CUIFWidget* widget);

    // Makes the invoke action.
    bool createThings() override;
    // Loads the set, answers change requests for its ids and publishes them.
    bool readConfiguration() override;
    // Drops the invoke action, then the children's terminate.
    void terminate() override;

    PARI::CPublicParamSetPacker& getParameterSet() { return *m_parameterSet; }
    // The registrations in their order, as (function number, widget) pairs.
    std::vector<std::pair<int, UIF::CUIFWidget*>> getRegistrations() const
    {
        std::vector<std::pair<int, UIF::CUIFWidget*>> pairs;
        for (const SEntry& entry : m_entries)
            pairs.emplace_back(entry.functionNumber, entry.widget);
        return pairs;
    }

private:
    struct SEntry
    {
        int functionNumber;
        UIF::CUIFWidget* widget;
    };

    UIF::TUIFRef<UICI::IUIAction> m_invokeAction;
    std::vector<SEntry> m_entries;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_parameterSet;
};

} // namespace UICUtil
