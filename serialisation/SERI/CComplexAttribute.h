// A named nested object.
//
// Static form: the attribute holds an object of the declaring class, which is read and written
// in place. Dynamic form: the attribute is bound to a pointer member (T* or std::unique_ptr<T>)
// whose object a reader creates by the class name found in the stream, through a factory.
// Creating replaces (and destroys) the object the member held; an object of a class other than
// T is destroyed and counts as not created. Clearing empties the member: a raw pointer member
// is only set to null (its object belongs elsewhere), a unique_ptr member destroys its object.
#pragma once

#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/IComplexTypeFactory.h"
#include "serialisation/SERI/ISerializable.h"

#include <memory>
#include <string>
#include <type_traits>

namespace SERI
{

class IStreamer;

class CComplexAttribute : public ISerializable
{
public:
    // Static form; the object must be given.
    CComplexAttribute(const char* name, IComplexType* object);
    CComplexAttribute(const char* name, IComplexType& object) : CComplexAttribute(name, &object) {}

    // Dynamic form over a raw pointer member.
    template <typename T>
    CComplexAttribute(const char* name, T** slot, IComplexTypeFactory* factory)
        : m_slot(slot), m_slotOps(&rawSlotOps<T>), m_name(name != nullptr ? name : ""),
          m_factory(factory), m_dynamic(true)
    {
        static_assert(std::is_base_of_v<IComplexType, T>, "a nested object is a complex type");
    }

    // Dynamic form over an owning member.
    template <typename T>
    CComplexAttribute(const char* name, std::unique_ptr<T>* slot, IComplexTypeFactory* factory)
        : m_slot(slot), m_slotOps(&ownedSlotOps<T>), m_name(name != nullptr ? name : ""),
          m_factory(factory), m_dynamic(true)
    {
        static_assert(std::is_base_of_v<IComplexType, T>, "a nested object is a complex type");
    }

    // The held object's read and write.
    void read(IInputStreamer& streamer) override;
    const char* getName() const override { return m_name.c_str(); }
    void write(IOutputStreamer& streamer) override;

    virtual void accept(IStreamer& streamer);

    // The held object's class name ("" when there is none).
    const char* getTypeName() const;
    bool isDynamic() const { return m_dynamic; }
    // True only in the dynamic form when the member holds no object.
    bool isNull() const { return m_dynamic && getObject() == nullptr; }
    IComplexType* getObject() const;
    // Dynamic form: replaces the held object by a new one of className (null when it cannot be
    // made). Static form: returns the held object and changes nothing.
    IComplexType* createObject(const std::string& className);
    // Dynamic form only: empties the member.
    void clearObject();

private:
    struct SlotOps
    {
        IComplexType* (*get)(void* slot);
        // Takes ownership of object; false when it is not of the member's class (then destroyed).
        bool (*set)(void* slot, IComplexType* object);
        // Empties the member; an owning member destroys its object.
        void (*clear)(void* slot);
        // Destroys the held object and empties the member.
        void (*destroy)(void* slot);
    };

    template <typename T>
    static constexpr SlotOps rawSlotOps = {
        [](void* slot) -> IComplexType* { return *static_cast<T**>(slot); },
        [](void* slot, IComplexType* object) {
            T* typed = dynamic_cast<T*>(object);
            if (typed == nullptr)
            {
                delete object;
                return false;
            }
            *static_cast<T**>(slot) = typed;
            return true;
        },
        [](void* slot) { *static_cast<T**>(slot) = nullptr; },
        [](void* slot) {
            delete *static_cast<T**>(slot);
            *static_cast<T**>(slot) = nullptr;
        },
    };

    template <typename T>
    static constexpr SlotOps ownedSlotOps = {
        [](void* slot) -> IComplexType* { return static_cast<std::unique_ptr<T>*>(slot)->get(); },
        [](void* slot, IComplexType* object) {
            T* typed = dynamic_cast<T*>(object);
            if (typed == nullptr)
            {
                delete object;
                return false;
            }
            static_cast<std::unique_ptr<T>*>(slot)->reset(typed);
            return true;
        },
        [](void* slot) { static_cast<std::unique_ptr<T>*>(slot)->reset(); },
        [](void* slot) { static_cast<std::unique_ptr<T>*>(slot)->reset(); },
    };

    IComplexType* m_object = nullptr;
    void* m_slot = nullptr;
    const SlotOps* m_slotOps = nullptr;
    std::string m_name;
    IComplexTypeFactory* m_factory = nullptr;
    bool m_dynamic = false;
};

} // namespace SERI
