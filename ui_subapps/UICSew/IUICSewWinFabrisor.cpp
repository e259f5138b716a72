#include "ui_subapps/UICSew/IUICSewWinFabrisor.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace UICSew
{

namespace
{
IUICSewWinFabrisor::IFactory* s_factory = nullptr;
}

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

} // namespace UICSew
