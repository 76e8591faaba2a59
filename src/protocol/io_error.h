#pragma once

#include "base/errors.h"

namespace qel {

// A byte stream that does not hold what its reader expects: the runtime's I/O error kind.
class IOError : public Error {
    using Error::Error;
};

}  // namespace qel
