/*
 * Looks loggers up by name in one map shared by all threads. A hit needs only the shared lock; a
 * miss takes the exclusive lock and keeps it while CreateLogger runs, so an implementation of
 * CreateLogger must not call GetLogger on the same adapter.
 */
#include "core/abstract_caching_logger_factory_adapter.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <typeinfo>

#include "base/errors.h"
#include "base/format.h"

namespace qel {
namespace {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

}  // namespace

std::shared_ptr<ILog> AbstractCachingLoggerFactoryAdapter::GetLogger(std::string_view key) {
    {
        std::shared_lock read(_lock);
        if (auto it = _cachedLoggers.find(key); it != _cachedLoggers.end()) return it->second;
    }
    std::unique_lock write(_lock);
    // Another thread may have added the key between the two locks, so the lookup runs again.
    if (auto it = _cachedLoggers.find(key); it != _cachedLoggers.end()) return it->second;
    std::shared_ptr<ILog> logger = CreateLogger(key);
    if (!logger) {
        throw ArgumentError(
            Format("{0} returned null on creating logger instance for key {1}", TypeName(typeid(*this)), key));
    }
    _cachedLoggers.emplace(std::string(key), logger);
    return logger;
}

}  // namespace qel
