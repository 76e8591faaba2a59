/*
 * Demangles a C++ type name and rewrites it with points, using the raw type_info name if
 * demangling fails.
 */
#include "core/detail/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace qel::detail {

std::string DotQualifiedName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, so free must release the buffer, and name may point
    // into it until the loop ends.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    std::string_view name = status == 0 && demangled ? std::string_view(demangled.get()) : type.name();
    // Only the leading prefix goes: qel::Box<qel::Item> becomes Box<qel.Item>.
    if (name.starts_with("qel::")) name.remove_prefix(5);
    std::string result;
    result.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            result += '.';
            ++i;
        } else {
            result += name[i];
        }
    }
    return result;
}

}  // namespace qel::detail
