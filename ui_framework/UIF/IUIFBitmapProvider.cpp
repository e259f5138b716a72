#include "ui_framework/UIF/IUIFBitmapProvider.h"

namespace UIF
{

bool IUIFBitmapProvider::isAnimated()
{
    return false;
}

void IUIFBitmapProvider::drawMissing(PegThing*) {}
void IUIFBitmapProvider::startAnimation(IUIFBitmapCB*) {}
void IUIFBitmapProvider::toggleAnimation(IUIFBitmapCB*) {}
void IUIFBitmapProvider::seekAnimation(IUIFBitmapCB*, bool, int) {}

} // namespace UIF
