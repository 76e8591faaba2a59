#pragma once

// The error kinds of the managed runtime the game logic was written against.
// Each keeps the runtime's kind, so a catch point can tell a data error from a
// programming error, and the exact message text where one is fixed.

#include <stdexcept>
#include <string>
#include <utility>

namespace qel {

class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

class ArgumentError : public Error {
  public:
    explicit ArgumentError(const std::string& message, std::string param = {})
        : Error(message), _param(std::move(param)) {}
    const std::string& ParamName() const noexcept { return _param; }

  private:
    std::string _param;
};

class ArgumentNullError : public ArgumentError {
  public:
    explicit ArgumentNullError(std::string param)
        : ArgumentError("Value cannot be null. (Parameter '" + param + "')", param) {}
};

class ArgumentOutOfRangeError : public ArgumentError {
  public:
    explicit ArgumentOutOfRangeError(std::string param, const std::string& message = {})
        : ArgumentError(message.empty()
                            ? "Specified argument was out of the range of valid values. (Parameter '" + param + "')"
                            : message,
                        param) {}
};

class InvalidOperationError : public Error {
    using Error::Error;
};

class InvalidCastError : public Error {
    using Error::Error;
};

class KeyNotFoundError : public Error {
    using Error::Error;
};

class DuplicateKeyError : public ArgumentError {
  public:
    explicit DuplicateKeyError(const std::string& message) : ArgumentError(message) {}
};

class FormatError : public Error {
    using Error::Error;
};

class OverflowError : public Error {
    using Error::Error;
};

class NotSupportedError : public Error {
    using Error::Error;
};

class NotImplementedError : public Error {
    using Error::Error;
};

class JsonSerializationError : public Error {
    using Error::Error;
};

class WireFormatError : public Error {
    using Error::Error;
};

}  // namespace qel
