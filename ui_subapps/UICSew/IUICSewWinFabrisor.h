// The fabric advisor's dialog as the sewing logic knows it: the screen registers the factory that
// builds the dialog while the sewing sub-application is active. Window thread.
#pragma once

namespace UICSew
{

class IUICSewWinFabrisor
{
public:
    class IFactory
    {
    public:
        virtual ~IFactory() = default;

        // Takes the factory over; null, or a second one while one is registered, is a broken
        // invariant.
        static void setInstance(IFactory* factory);
        // Deletes the registered factory; a broken invariant when none is.
        static void deleteInstance();
        // The registered factory or null.
        static IFactory* getInstance();
    };
};

} // namespace UICSew
