#include "embroidery/UEPI/IUepMGR.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace UEPI
{

namespace
{
IUepMGR* s_instance = nullptr;
} // namespace

IUepMGR* IUepMGR::getInstance()
{
    return s_instance;
}

void IUepMGR::setInstance(IUepMGR* manager)
{
    if (manager == nullptr || s_instance != nullptr)
        TCSI::assertionFailed("?", 0);
    s_instance = manager;
}

void IUepMGR::deleteInstance()
{
    IUepMGR* manager = s_instance;
    s_instance = nullptr;
    delete manager;
}

} // namespace UEPI
