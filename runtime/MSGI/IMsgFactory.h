// Makes messages by class name: from script files and configuration, or by name at run time.
//
// The start-up sequence registers the creator of every message class (TMessage's
// registerCreator) on the start-up thread before any other thread runs; afterwards the map is
// only read, so it has no lock. Two factories share the one map: this one makes pooled
// messages, IMsgFactoryNotPooled makes them on the general heap (for script commands that hold
// a message as a prototype). An unknown class name yields no message: a script may name one,
// and the reading streamer then leaves the attribute without an object.
#pragma once

#include "serialisation/SERI/IComplexTypeFactory.h"

#include <map>
#include <string>

namespace MSGI
{

class IMessage;

// Default-constructs a message of its class: from the class's pool (pooled) or the heap.
using MsgCreator = IMessage* (*)(bool pooled);

class IMsgFactory : public SERI::IComplexTypeFactory
{
public:
    class IMsgFactoryNotPooled : public SERI::IComplexTypeFactory
    {
    public:
        static IMsgFactoryNotPooled& getInstance();
        // A new heap message of the class, or null for an unknown name.
        SERI::IComplexType* create(const std::string& className) override;
        IMessage* createMessage(const std::string& className);
    };

    static IMsgFactory& getInstance();

    // A name registered again gets the new creator.
    static void registerMsgCreator(const char* className, MsgCreator creator);
    // Null when the name is not registered.
    static MsgCreator findMsgCreator(const char* className);

    // A new pooled message of the class (no reference taken), or null for an unknown name.
    SERI::IComplexType* create(const std::string& className) override;
    IMessage* createMessage(const std::string& className);

    // How many class names are registered.
    std::size_t getCreatorCount() const { return m_creators.size(); }

private:
    IMessage* make(const std::string& className, bool pooled) const;

    std::map<std::string, MsgCreator> m_creators;
};

} // namespace MSGI
