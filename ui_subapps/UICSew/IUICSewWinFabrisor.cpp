/*
 * Shows the fabric advisor as a modal dialog, started through a factory that is registered from
 * outside. The static execute only forwards to that factory; open builds the layout, fills and
 * resets the advisor and then blocks in the dialog's message loop, from which close can end it.
 * The factory and the open flag are shared by the whole class, while the layout root belongs to
 * one instance.
 */
#include "ui_subapps/UICSew/IUICSewWinFabrisor.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_subapps/UICSew/CUICSewFabrisor.h"
#include "ui_subapps/UICSew/UICSewTraceZone.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <utility>

namespace UICSew
{

namespace
{
IUICSewWinFabrisor::IFactory* s_factory = nullptr;
// A fabric advisor dialog is open.
bool s_open = false;
} // namespace

void IUICSewWinFabrisor::IFactory::setInstance(IFactory* factory)
{
    TCSI_ASSERT(factory != nullptr);
    TCSI_ASSERT(s_factory == nullptr);
    s_factory = factory;
}

void IUICSewWinFabrisor::IFactory::deleteInstance()
{
    TCSI_ASSERT(s_factory != nullptr);
    delete s_factory;
    s_factory = nullptr;
}

IUICSewWinFabrisor::IFactory* IUICSewWinFabrisor::IFactory::getInstance()
{
    return s_factory;
}

void IUICSewWinFabrisor::IFactory::execute(CUICSewFabrisor* fabrisor)
{
    if (s_factory == nullptr)
    {
        traceError("IUICSewWinFabrisor: no fabric advisor dialog is registered; not shown");
        return;
    }
    s_factory->executeDialog(fabrisor);
}

IUICSewWinFabrisor::IUICSewWinFabrisor(CUICSewFabrisor* fabrisor) : m_fabrisor(fabrisor)
{
    TCSI_ASSERT(fabrisor != nullptr);
}

IUICSewWinFabrisor::~IUICSewWinFabrisor() = default;

bool IUICSewWinFabrisor::isOpen()
{
    return s_open;
}

void IUICSewWinFabrisor::close()
{
    if (!s_open)
        return;
    // The flag and the root are cleared before the destruction is requested, so a repeated close
    // returns at the check above.
    s_open = false;
    if (UIF::CUIFWidget* root = std::exchange(m_root, nullptr))
        root->postDestroy();
}

void IUICSewWinFabrisor::open()
{
    if (s_open)
        return;
    // The window root is looked up before the flag is set, so an opening that fails here leaves
    // the flag false and does not block later ones.
    PegThing* parent = UICUtil::getWindowRoot();
    if (parent == nullptr)
    {
        traceError("IUICSewWinFabrisor: no window root to show the fabric advisor on");
        return;
    }
    s_open = true;
    m_root = createLayout();
    m_fabrisor->load();
    m_fabrisor->selectFabric(-1);
    // The dialog and the layout are the kit's from here: the content's destruction ends both.
    auto* dialog = new UIF::CUIFDialog(m_root);
    dialog->execute(parent);
    // The layout is already gone when execute returns, so the pointer is dropped without a delete.
    // After a close both members are cleared already.
    m_root = nullptr;
    s_open = false;
}

} // namespace UICSew
