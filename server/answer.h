#pragma once

// One HTTP answer of the server, with what the request log says about it.

#include <cstdint>
#include <optional>
#include <string>

namespace qel::server {

struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Closes the connection before the answer is complete.
    bool drop = false;

    // For the request log only: the message type and the result code of a gateway request, or
    // a note such as the fault that replaced the answer.
    std::string message;
    std::optional<int32_t> code;
    std::string note;

    static Answer Status(int status, std::string note = {}) {
        Answer answer;
        answer.status = status;
        answer.contentType = "text/plain";
        answer.note = std::move(note);
        return answer;
    }
};

}  // namespace qel::server
