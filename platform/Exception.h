#pragma once
// The one failure type of the system; default visibility so it is caught by type across the module boundary.
// Like std::system_error it keeps its cause: a category, and the errno value when a system call failed.

#include "platform/ErrorCategory.h"
#include "platform/Text.h"

#include <stdexcept>
#include <string>

namespace platform {

class __attribute__((visibility("default"))) Exception : public std::runtime_error
{
public:
    explicit Exception(const std::u16string& message, ErrorCategory category = ErrorCategory::General,
                       int systemError = 0)
        : std::runtime_error(ToUtf8(message)), message_(message), category_(category), systemError_(systemError)
    {
    }
    explicit Exception(const std::string& utf8Message, ErrorCategory category = ErrorCategory::General,
                       int systemError = 0)
        : std::runtime_error(utf8Message), message_(FromUtf8(utf8Message)), category_(category),
          systemError_(systemError)
    {
    }
    explicit Exception(const char* utf8Message, ErrorCategory category = ErrorCategory::General)
        : Exception(std::string(utf8Message), category)
    {
    }

    const std::u16string& Message() const noexcept { return message_; }
    ErrorCategory Category() const noexcept { return category_; }
    // The errno value of the failed system call; 0 when the failure was not one.
    int SystemError() const noexcept { return systemError_; }

private:
    std::u16string message_;
    ErrorCategory category_;
    int systemError_;
};

// The message of an error of ours as it was raised (UTF-16), of any other from its what().
inline std::u16string MessageOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return own->Message();
    return FromUtf8(error.what());
}

} // namespace platform
