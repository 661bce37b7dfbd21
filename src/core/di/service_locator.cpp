#include "core/di/service_locator.h"

#if defined(__GNUC__)
#include <cxxabi.h>
#endif
#include <cstdlib>

namespace {
QString readableName(const char* mangled) {
#if defined(__GNUC__)
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = status == 0 && demangled ? QString::fromLatin1(demangled) : QString::fromLatin1(mangled);
    std::free(demangled);
    return name;
#else
    return QString::fromLatin1(mangled);
#endif
}
} // namespace

std::shared_ptr<void> ServiceLocator::resolve(std::type_index key, const char* name) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) throw ServiceLocatorException("not registered: " + readableName(name).toStdString());
    // Builders may register look-ups recursively, so the entry is looked up again after building.
    if (it->second.lifetime == Lifetime::Factory) return it->second.builder();
    if (it->second.instance) return it->second.instance;
    auto instance = it->second.builder();
    auto& entry = entries_.at(key);
    if (!entry.instance) {
        entry.instance = std::move(instance);
        buildOrder_.push_back(readableName(entry.name));
        builtKeys_.push_back(key);
    }
    return entry.instance;
}

void ServiceLocator::reset() {
    // Walked on a copy: a destructor may still look a service up, and a lazy one would be built again.
    std::vector<std::type_index> built;
    built.swap(builtKeys_);
    for (auto key = built.rbegin(); key != built.rend(); ++key)
        if (const auto it = entries_.find(*key); it != entries_.end()) it->second.instance.reset();
    entries_.clear();
    buildOrder_.clear();
    builtKeys_.clear();
}

ServiceLocator& serviceLocator() {
    static ServiceLocator locator;
    return locator;
}
