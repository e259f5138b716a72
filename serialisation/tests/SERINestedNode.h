// A serialisable tree node that holds nodes of its own kind, so that data can nest as deep as
// it likes: the object of the nesting tests and of the fuzz targets' deep seeds. Each node
// level is two nesting levels of a reader (the collection and its element).
#pragma once

#include "serialisation/SERI/AComplexType.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <memory>
#include <string>
#include <vector>

namespace SERITest
{

class CNode : public SERI::AComplexType, public SERI::IComplexTypeFactory
{
public:
    SERI_TYPE_NAME("TEST::CNode")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Children", children, this);
    }
    SERI::IComplexType* create(const std::string& className) override
    {
        return className == "TEST::CNode" ? new CNode : nullptr;
    }

    // A chain of `levels` nodes below this one.
    void grow(int levels)
    {
        CNode* node = this;
        for (int i = 0; i < levels; ++i)
        {
            node->children.push_back(std::make_unique<CNode>());
            node = node->children.back().get();
        }
    }
    ~CNode() override
    {
        // Taken apart from the bottom, so that a deep chain does not recurse here.
        while (!children.empty())
        {
            std::unique_ptr<CNode> child = std::move(children.back());
            children.pop_back();
            for (auto& grandChild : child->children)
                children.push_back(std::move(grandChild));
            child->children.clear();
        }
    }

    std::vector<std::unique_ptr<CNode>> children;
};

} // namespace SERITest
