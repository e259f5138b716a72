// Makes the objects of the expression file by their type names: every class of node, and the
// attribute. The names are compared in the table's fixed order and the first match is made;
// a name without a class is recorded as a fault of the file being read and answers null.
// One instance, made on first use; no state of its own. Any thread.
#pragma once

#include "serialisation/SERI/IComplexTypeFactory.h"

#include <cstddef>
#include <string>

namespace PFE
{

class CExpressionFactory : public SERI::IComplexTypeFactory
{
public:
    using Creator = SERI::IComplexType* (*)();

    struct CEntry
    {
        const char* typeName;
        // Null for a class not in this build: its name is then unknown.
        Creator creator;
    };

    static CExpressionFactory& getInstance();

    // The new object's serialisable part, owned by the caller; null for an unknown name.
    SERI::IComplexType* create(const std::string& typeName) override;

    // The table, in matching order.
    static const CEntry* getTable(std::size_t& count);

    // Tests only: a class of their own, matched after the table. Made before any file is read.
    static void addTestType(const char* typeName, Creator creator);
};

} // namespace PFE
