// The sewing control of the sewing sub-application: which stitch category the screen shows, the
// tutorial switch and the limit of the stitch history. The catalogs, the history and the pattern
// selection are not part of the machine yet, so choosing a category only records it. A thing of
// the sub-application's children that deletes itself when terminated. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICSew
{

class CUICSewControl : public UICI::IUIThing
{
public:
    enum ECategory
    {
        eNone = 0,
        ePractical = 1,
        eDecorative = 2,
        eSewAlphabets = 3,
        eButtonhole = 4,
        eQuilt = 5,
        ePersonal = 6,
        eMyCombination = 7,
        eZLT = 9
    };

    // Selects its category on the control it was made by; a null control is a broken invariant.
    class CActionSelectStitchCategory : public UICI::IUIAction
    {
    public:
        CActionSelectStitchCategory(CUICSewControl* control, int category);
        void doExecute(int argument) override;
        int getCategory() const { return m_category; }

    private:
        CUICSewControl* m_control;
        int m_category;
    };

    CUICSewControl();

    // Records the category; unforced, the category already shown is not opened again.
    void selectStitchCategory(int category, bool force);
    // A new action without a reference; its first holder owns it.
    CActionSelectStitchCategory* createSelectStitchCategoryAction(int category);
    UIF::CUIFValueModel* getModelTutorialIsActive() const { return m_tutorial.get(); }
    void setMaxHistoryItems(int count) { m_maxHistoryItems = count; }

    int getStitchCategory() const { return m_category; }
    // How often a category was opened (forced or changed).
    int getCategoryOpenCount() const { return m_openCount; }
    int getMaxHistoryItems() const { return m_maxHistoryItems; }

    // The thing's own terminate, then the control deletes itself.
    void terminate() override;

private:
    UIF::TUIFRef<UIF::CUIFDefaultValueModel> m_tutorial;
    int m_category = eNone;
    int m_openCount = 0;
    int m_maxHistoryItems = 0;
};

} // namespace UICSew
