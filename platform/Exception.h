#pragma once
// The one failure type of the system; default visibility so it is caught by type across the module boundary.

#include "platform/Text.h"

#include <stdexcept>
#include <string>

namespace platform {

class __attribute__((visibility("default"))) Exception : public std::runtime_error
{
public:
    explicit Exception(const std::u16string& message) : std::runtime_error(ToUtf8(message)), message_(message) {}
    explicit Exception(const std::string& utf8Message)
        : std::runtime_error(utf8Message), message_(FromUtf8(utf8Message))
    {
    }
    explicit Exception(const char* utf8Message) : Exception(std::string(utf8Message)) {}

    const std::u16string& Message() const noexcept { return message_; }

private:
    std::u16string message_;
};

} // namespace platform
