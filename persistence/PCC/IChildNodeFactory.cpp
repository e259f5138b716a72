/*
 * Gives factories that load no properties and rename no nodes a base behaviour that leaves its
 * arguments untouched.
 */
#include "persistence/PCC/IChildNodeFactory.h"

namespace PCC
{

IChildNodeFactory::IChildNodeFactory() = default;

IChildNodeFactory::~IChildNodeFactory() = default;

void IChildNodeFactory::loadProperties(const CCatalogNode&, PARI::CRwParamSet&, int) {}

bool IChildNodeFactory::renameNode(CCatalogNode&, const std::string&)
{
    return false;
}

} // namespace PCC
