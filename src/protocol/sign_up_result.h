#pragma once

// The answer of a guest sign-up: the guest token, or why it failed. A server may accept a sign-up
// without sending a token; the result then succeeds with no token.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace qel {

class SignUpResult {
  public:
    static SignUpResult Success(std::optional<std::string> token) { return SignUpResult(Accepted{std::move(token)}); }
    static SignUpResult Failure(std::string error) { return SignUpResult(Refused{std::move(error)}); }

    bool Succeeded() const { return std::holds_alternative<Accepted>(_outcome); }
    // The guest token; none after a failure.
    const std::optional<std::string>& Token() const {
        static const std::optional<std::string> kNone;
        const auto* accepted = std::get_if<Accepted>(&_outcome);
        return accepted != nullptr ? accepted->Token : kNone;
    }
    // Why the sign-up failed; empty after a success. Never holds the token.
    const std::string& Error() const {
        static const std::string kNone;
        const auto* refused = std::get_if<Refused>(&_outcome);
        return refused != nullptr ? refused->Error : kNone;
    }

  private:
    struct Accepted {
        std::optional<std::string> Token;
    };
    struct Refused {
        std::string Error;
    };
    explicit SignUpResult(std::variant<Accepted, Refused> outcome) : _outcome(std::move(outcome)) {}

    std::variant<Accepted, Refused> _outcome;
};

}  // namespace qel
