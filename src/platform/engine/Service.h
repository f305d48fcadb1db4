#pragma once
// One slot per outside facility: the device, haptics, the audio output, saved settings, the
// analytics services and the advertising SDK. Game code asks for the facility through its
// interface, Service<IHaptics>::Get(); the backend, the entry point or a test installs what answers.
//
// Get never returns null. Until something is installed the facility's default answers: it has no
// effect outside the process (no sound, no buzz, nothing sent) and, where it is useful, remembers
// what it was asked. Each interface names its default beside itself:
//     template <> struct ServiceDefault<IHaptics> { using Type = NoHaptics; };
#include <memory>

template <class Interface>
struct ServiceDefault;

template <class Interface>
class Service {
public:
    static Interface& Get()
    {
        std::shared_ptr<Interface>& slot = Slot();
        if (!slot)
            slot = std::make_shared<typename ServiceDefault<Interface>::Type>();
        return *slot;
    }

    // What answers now, for a holder that subscribes to it and must unsubscribe from the same one.
    static std::shared_ptr<Interface> Shared()
    {
        Get();
        return Slot();
    }

    // Replaces what answers and hands back what answered before; null goes back to a fresh default.
    static std::shared_ptr<Interface> Install(std::shared_ptr<Interface> service)
    {
        std::shared_ptr<Interface> previous = std::move(Slot());
        Slot() = std::move(service);
        return previous;
    }

    static bool IsCurrent(const Interface* service) { return service && Slot().get() == service; }

private:
    static std::shared_ptr<Interface>& Slot()
    {
        static std::shared_ptr<Interface> slot;
        return slot;
    }
};

// For a facility its installer keeps as a member (a backend's audio output): the slot does not own
// it, so the installer takes it out again before it goes.
template <class Interface>
std::shared_ptr<Interface> Borrowed(Interface& service)
{
    return std::shared_ptr<Interface>(std::shared_ptr<Interface>(), &service);
}

// Installs a facility for as long as it lives, then puts back what answered before, unless
// something else has been installed meanwhile. Tests hold one per stand-in they use.
template <class Interface>
class ScopedService {
public:
    explicit ScopedService(std::shared_ptr<Interface> service)
        : m_service(service), m_previous(Service<Interface>::Install(std::move(service)))
    {}
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;
    ~ScopedService()
    {
        if (Service<Interface>::IsCurrent(m_service.get()))
            Service<Interface>::Install(std::move(m_previous));
    }

private:
    std::shared_ptr<Interface> m_service;
    std::shared_ptr<Interface> m_previous;
};
