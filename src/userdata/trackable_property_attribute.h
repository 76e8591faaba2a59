#pragma once

// Storage hints on a model property ("redis.ignore", "sql.ignore"). Nothing here reads them;
// they travel with the model's declaration for the server's storage.

#include <initializer_list>
#include <string>
#include <vector>

namespace qel {

struct TrackablePropertyAttribute {
    TrackablePropertyAttribute(std::initializer_list<std::string> parameters) : Parameters(parameters) {}

    std::vector<std::string> Parameters;
};

}  // namespace qel
