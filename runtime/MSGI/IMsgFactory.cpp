/*
 * Maps class names to creator functions and calls them to make messages. Both factories end in
 * make and differ only in the pooled flag they pass, so one registration serves both.
 */
#include "runtime/MSGI/IMsgFactory.h"

#include "runtime/MSGI/IMessage.h"

namespace MSGI
{

IMsgFactory& IMsgFactory::getInstance()
{
    static IMsgFactory instance;
    return instance;
}

void IMsgFactory::registerMsgCreator(const char* className, MsgCreator creator)
{
    // A null name is ignored, since a std::string key cannot be built from it.
    if (className != nullptr)
    {
        getInstance().m_creators[className] = creator;
    }
}

MsgCreator IMsgFactory::findMsgCreator(const char* className)
{
    if (className == nullptr)
    {
        return nullptr;
    }
    const auto& creators = getInstance().m_creators;
    // find, unlike operator[], inserts nothing for an unknown name, so lookups leave the unlocked
    // map unchanged.
    auto it = creators.find(className);
    return it != creators.end() ? it->second : nullptr;
}

IMessage* IMsgFactory::make(const std::string& className, bool pooled) const
{
    auto it = m_creators.find(className);
    // A name registered with a null creator is treated like an unknown one, although
    // getCreatorCount includes it.
    if (it == m_creators.end() || it->second == nullptr)
    {
        return nullptr;
    }
    return it->second(pooled);
}

SERI::IComplexType* IMsgFactory::create(const std::string& className)
{
    return createMessage(className);
}

IMessage* IMsgFactory::createMessage(const std::string& className)
{
    return make(className, true);
}

IMsgFactory::IMsgFactoryNotPooled& IMsgFactory::IMsgFactoryNotPooled::getInstance()
{
    static IMsgFactoryNotPooled instance;
    return instance;
}

SERI::IComplexType* IMsgFactory::IMsgFactoryNotPooled::create(const std::string& className)
{
    return createMessage(className);
}

IMessage* IMsgFactory::IMsgFactoryNotPooled::createMessage(const std::string& className)
{
    return IMsgFactory::getInstance().make(className, false);
}

} // namespace MSGI
