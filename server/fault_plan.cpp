/*
 * Turns a JSON rule file into a checked list of fault rules and hands them out request by request.
 * Loading reads the file into memory and parses it, and the first problem found throws, so no plan
 * is built from a partly valid file. Parsing resolves endpoint and fault names first, because the
 * later checks on a rule depend on both. After that only the remaining counts change, and Take
 * lowers them under the mutex.
 */
#include "fault_plan.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/config.h"

namespace qel::server {
namespace {

using Json = nlohmann::ordered_json;

struct KindName {
    FaultKind kind;
    std::string_view name;
    std::string_view valueKey;  // the member holding the rule's value, or empty
    bool gatewayOnly;
};

// FaultKind::None has no row, so a file cannot name it: a rule gets it by leaving "fault" out.
constexpr KindName kKinds[] = {
    {FaultKind::HttpStatus, "httpStatus", "httpStatus", false},
    {FaultKind::Status, "status", "status", true},
    {FaultKind::NotBase64, "notBase64", "", true},
    {FaultKind::BadCheckValue, "badCheckValue", "", true},
    {FaultKind::WrongRequestId, "wrongRequestId", "", true},
    {FaultKind::ReplyCode, "replyCode", "replyCode", true},
    {FaultKind::Drop, "drop", "", false},
};

std::optional<Endpoint> EndpointByName(std::string_view name) {
    // Asks EndpointName for each spelling, so both directions agree. A new endpoint must be added
    // to this list too, or rules naming it are refused as unknown.
    for (Endpoint endpoint : {Endpoint::ServiceConfig, Endpoint::SignUp, Endpoint::Gateway, Endpoint::Assets}) {
        if (EndpointName(endpoint) == name) return endpoint;
    }
    return std::nullopt;
}

}  // namespace

std::string_view EndpointName(Endpoint endpoint) {
    switch (endpoint) {
        case Endpoint::ServiceConfig:
            return "serviceConfig";
        case Endpoint::SignUp:
            return "signUp";
        case Endpoint::Gateway:
            return "gateway";
        case Endpoint::Assets:
            return "assets";
    }
    return "?";
}

FaultPlan FaultPlan::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("FaultPlan: cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

FaultPlan FaultPlan::Parse(std::string_view text, const std::string& source) {
    Json json;
    try {
        json = Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::exception& e) {
        throw std::runtime_error("FaultPlan: " + source + " is not valid JSON at " + platform::JsonErrorPlace(text, e));
    }
    // The contains test must come before json["rules"], which on a non-const object would insert a
    // missing member. The size test refuses any other top-level member.
    if (!json.is_object() || !json.contains("rules") || !json["rules"].is_array() || json.size() != 1)
        throw std::runtime_error("FaultPlan: " + source + " must be an object with one member, \"rules\", a list");

    std::vector<FaultRule> rules;
    for (size_t index = 0; index < json["rules"].size(); ++index) {
        const Json& item = json["rules"][index];
        // Always throws, and the code below relies on that: kind is dereferenced right after its
        // null check. Rules are numbered from 1 in the message.
        const auto fail = [&](const std::string& problem) {
            throw std::runtime_error("FaultPlan: " + source + ": rule " + std::to_string(index + 1) + " " + problem);
        };
        if (!item.is_object()) fail("is not an object");
        // Built afresh for each rule, since the fault adds its own value key: "replyCode" passes
        // beside the fault "replyCode" but is an unknown member beside "drop".
        std::set<std::string> allowed = {"endpoint", "message", "fault", "delayMs", "afterHandling", "count"};
        FaultRule rule;

        if (item.contains("endpoint")) {
            if (!item["endpoint"].is_string()) fail("has an endpoint that is not a text");
            const std::string name = item["endpoint"].get<std::string>();
            if (name != "any") {
                rule.endpoint = EndpointByName(name);
                if (!rule.endpoint) fail("names the unknown endpoint \"" + name + "\"");
            }
        }
        if (item.contains("message")) {
            if (!item["message"].is_string() || item["message"].get<std::string>().empty())
                fail("has a message that is not a message type name");
            // Needs the endpoint read above. An empty optional equals no endpoint, so a rule for
            // "any", or with no endpoint, is refused here as well.
            if (rule.endpoint != Endpoint::Gateway) fail("matches a message but not the gateway endpoint");
            rule.message = item["message"].get<std::string>();
        }
        if (item.contains("fault")) {
            if (!item["fault"].is_string()) fail("has a fault that is not a text");
            const std::string name = item["fault"].get<std::string>();
            const KindName* kind = nullptr;
            for (const KindName& candidate : kKinds) {
                if (candidate.name == name) kind = &candidate;
            }
            if (!kind) fail("names the unknown fault \"" + name + "\"");
            if (kind->gatewayOnly && rule.endpoint != Endpoint::Gateway)
                fail("uses the fault \"" + name + "\", which only the gateway endpoint answers with");
            rule.kind = kind->kind;
            if (!kind->valueKey.empty()) {
                const std::string key(kind->valueKey);
                allowed.insert(key);
                if (!item.contains(key) || !item[key].is_number_integer()) fail("needs a whole number \"" + key + "\"");
                // Read as 64 bits so that 2147483648 fails the range check instead of wrapping in
                // the cast below.
                const int64_t value = item[key].get<int64_t>();
                if (value < INT32_MIN || value > INT32_MAX) fail("has \"" + key + "\" out of range");
                if (rule.kind == FaultKind::HttpStatus && (value < 100 || value > 599))
                    fail("has an HTTP status outside 100 to 599");
                rule.value = static_cast<int32_t>(value);
            }
        }
        if (item.contains("delayMs")) {
            if (!item["delayMs"].is_number_integer()) fail("has a delayMs that is not a whole number");
            const int64_t delay = item["delayMs"].get<int64_t>();
            if (delay < 0 || delay > 60'000) fail("has a delayMs outside 0 to 60000");
            rule.delay = std::chrono::milliseconds(delay);
        }
        if (item.contains("afterHandling")) {
            if (!item["afterHandling"].is_boolean()) fail("has an afterHandling that is not true or false");
            rule.afterHandling = item["afterHandling"].get<bool>();
        }
        if (item.contains("count")) {
            if (!item["count"].is_number_integer()) fail("has a count that is not a whole number");
            rule.count = item["count"].get<int64_t>();
            if (rule.count == 0 || rule.count < -1) fail("has a count that is neither positive nor -1");
        }
        // Runs after the fault is read, when the set holds its value key. A misspelt member thus
        // stops the load rather than being ignored.
        for (const auto& [name, value] : item.items()) {
            if (!allowed.contains(name)) fail("has the unknown member \"" + name + "\"");
        }
        if (rule.kind == FaultKind::None && rule.delay.count() == 0) fail("has neither a fault nor a delay");
        rules.push_back(std::move(rule));
    }
    return FaultPlan(std::move(rules));
}

std::optional<FaultRule> FaultPlan::Take(Endpoint endpoint, std::string_view messageName) {
    // Matching and counting down happen under one lock, so two workers cannot both take the last
    // match of a rule.
    std::lock_guard lock(_mutex);
    for (FaultRule& rule : _rules) {
        if (rule.count == 0) continue;
        if (rule.endpoint && *rule.endpoint != endpoint) continue;
        // Parsed rules never hold an empty message, so a request with an empty name matches only
        // those without one.
        if (rule.message && *rule.message != messageName) continue;
        // A count of 2 goes to 1, then 0, and the third request falls through to later rules. A
        // count of -1 is never lowered, so that rule hides later ones it covers.
        if (rule.count > 0) --rule.count;
        // Returned as a copy, so the caller can wait out the delay without holding the lock.
        return rule;
    }
    return std::nullopt;
}

}  // namespace qel::server
