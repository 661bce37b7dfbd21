#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

class ServiceLocatorException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The process-wide registry of services. Registration builds nothing (but pre-resolved singletons);
// each lazy singleton is built at its first look-up and kept for the whole run; a factory builds
// a new instance for every look-up and the caller owns it.
class ServiceLocator {
public:
    enum class Lifetime { LazySingleton, Factory, Singleton };

    template <class T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> builder) {
        add<T>(Lifetime::LazySingleton, [b = std::move(builder)] { return std::static_pointer_cast<void>(b()); });
    }

    template <class T>
    void registerFactory(std::function<std::shared_ptr<T>()> builder) {
        add<T>(Lifetime::Factory, [b = std::move(builder)] { return std::static_pointer_cast<void>(b()); });
    }

    template <class T>
    void registerSingleton(std::shared_ptr<T> instance) {
        add<T>(Lifetime::Singleton, nullptr);
        entries_.at(std::type_index(typeid(T))).instance = std::static_pointer_cast<void>(std::move(instance));
    }

    // The instance for T: the shared one for singletons, a new one for factories.
    template <class T>
    std::shared_ptr<T> get() {
        return std::static_pointer_cast<T>(resolve(std::type_index(typeid(T)), typeid(T).name()));
    }

    template <class T>
    bool isRegistered() const {
        return entries_.count(std::type_index(typeid(T))) > 0;
    }

    // True once a singleton of T exists (never for factories).
    template <class T>
    bool isBuilt() const {
        const auto it = entries_.find(std::type_index(typeid(T)));
        return it != entries_.end() && it->second.instance != nullptr;
    }

    template <class T>
    Lifetime lifetimeOf() const {
        return entries_.at(std::type_index(typeid(T))).lifetime;
    }

    // Names of the singletons built so far, in the order they were built.
    const std::vector<QString>& buildOrder() const { return buildOrder_; }
    std::size_t registrationCount() const { return entries_.size(); }

    // Replaces an existing registration (tests swap in fakes).
    template <class T>
    void replaceLazySingleton(std::function<std::shared_ptr<T>()> builder) {
        entries_.erase(std::type_index(typeid(T)));
        registerLazySingleton<T>(std::move(builder));
    }

    // Destroys the singletons, the last built first (one built later may use one built earlier), then forgets
    // every registration. Tests start afresh with it; the application calls it when its event loop has ended,
    // while the application object is still there: the container is a static, and services left to the
    // static destructors would go after the application and after statics their own destructors still write.
    void reset();

private:
    struct Entry {
        Lifetime lifetime;
        std::function<std::shared_ptr<void>()> builder;
        std::shared_ptr<void> instance;
        const char* name = "";
    };

    template <class T>
    void add(Lifetime lifetime, std::function<std::shared_ptr<void>()> builder) {
        const auto key = std::type_index(typeid(T));
        if (entries_.count(key)) throw ServiceLocatorException(std::string("already registered: ") + typeid(T).name());
        entries_.emplace(key, Entry{lifetime, std::move(builder), nullptr, typeid(T).name()});
    }

    std::shared_ptr<void> resolve(std::type_index key, const char* name);

    std::unordered_map<std::type_index, Entry> entries_;
    std::vector<QString> buildOrder_;
    std::vector<std::type_index> builtKeys_;
};

ServiceLocator& serviceLocator();
