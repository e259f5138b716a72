#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"

namespace UIF
{

namespace
{
IUIFBitmapStreamFactory* s_factory = nullptr;
}

IUIFTextProvider* IUIFBitmapStreamFactory::getPageText(const char*)
{
    return nullptr;
}

CUIFValueModel* IUIFBitmapStreamFactory::getParameterModel(const char*)
{
    return nullptr;
}

void IUIFBitmapStreamFactory::runScript(const char*) {}

void setBitmapStreamFactory(IUIFBitmapStreamFactory* factory)
{
    s_factory = factory;
}

IUIFBitmapStreamFactory* getBitmapStreamFactory()
{
    return s_factory;
}

} // namespace UIF
