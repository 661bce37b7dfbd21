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
    }
    return entry.instance;
}

void ServiceLocator::reset() {
    entries_.clear();
    buildOrder_.clear();
}

ServiceLocator& serviceLocator() {
    static ServiceLocator locator;
    return locator;
}
