#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"

#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"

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
    // Pictures kept decoded are what the factory before gave.
    if (factory != s_factory)
        CUIFLoadableBitmapProvider::forgetDecoded();
    s_factory = factory;
}

IUIFBitmapStreamFactory* getBitmapStreamFactory()
{
    return s_factory;
}

} // namespace UIF
