// The fabric advisor's dialog as the sewing logic knows it: a modal full-screen dialog over the
// sewing screen with three pages (choose a fabric, choose a technique, the recommendation with
// OK). The generated layout derives from this logic half and binds every widget to the fabric
// advisor. The logic knows the layout only through the factory, which the sewing sub-application
// frame registers while it is active; the show action asks the factory to run the dialog.
//
// One such dialog may be open at a time (a class-wide flag): a second opening while the first
// runs its own message loop does nothing. Window thread.
#pragma once

#include "ui_utilities/UICI/IUIWinAdapter.h"

namespace UIF
{
class CUIFWidget;
}

namespace UICSew
{

class CUICSewFabrisor;

class IUICSewWinFabrisor : public UICI::IUIWinAdapter
{
public:
    class IFactory
    {
    public:
        virtual ~IFactory() = default;
        // Builds the dialog for the advisor, runs it modally and destroys it once it ended.
        virtual void executeDialog(CUICSewFabrisor* fabrisor) = 0;

        // Takes the factory over; null, or a second one while one is registered, is a broken
        // invariant.
        static void setInstance(IFactory* factory);
        // Deletes the registered factory; a broken invariant when none is.
        static void deleteInstance();
        // The registered factory or null.
        static IFactory* getInstance();
        // Runs the dialog through the registered factory. Without one (a key function that
        // arrives after the sewing frame went) it traces and opens nothing.
        static void execute(CUICSewFabrisor* fabrisor);
    };

    // A null advisor is a broken invariant.
    explicit IUICSewWinFabrisor(CUICSewFabrisor* fabrisor);
    ~IUICSewWinFabrisor() override;

    // While the dialog is open: the flag cleared, the layout asked to destroy itself, which
    // ends the dialog.
    void close() override;
    // The root of a new layout.
    virtual UIF::CUIFWidget* createLayout() = 0;

    // Unless a fabric advisor dialog is open: builds the layout, loads the advisor's data,
    // resets its choice (page 0) and runs the dialog over the window root until it ends.
    void open();

    CUICSewFabrisor* getFabrisor() const { return m_fabrisor; }
    UIF::CUIFWidget* getRoot() const { return m_root; }
    static bool isOpen();

private:
    UIF::CUIFWidget* m_root = nullptr;
    CUICSewFabrisor* m_fabrisor;
};

} // namespace UICSew
