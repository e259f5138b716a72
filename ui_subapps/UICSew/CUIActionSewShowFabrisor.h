// The action of the key function that shows the fabric advisor: it runs the dialog through the
// registered factory. A thing of the sewing sub-application that holds a reference on itself
// between createThings and terminate. Window thread.
#pragma once

#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICSew
{

class CUICSewFabrisor;

class CUIActionSewShowFabrisor : public UICI::IUIThing, public UICI::IUIAction
{
public:
    // A null advisor is a broken invariant.
    explicit CUIActionSewShowFabrisor(CUICSewFabrisor* fabrisor);

    bool createThings() override;
    void terminate() override;
    void doExecute(int argument) override;

private:
    CUICSewFabrisor* m_fabrisor;
};

} // namespace UICSew
