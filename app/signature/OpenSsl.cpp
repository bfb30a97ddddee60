/*
 * Takes the oldest queued libcrypto error as text and drops the others.
 */
#include "app/signature/OpenSsl.h"

#include "platform/Text.h"

#include <openssl/err.h>

namespace landex::signature {

std::u16string OpenSslReason()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return {};
    const char* reason = ERR_reason_error_string(code);
    // A code without a known text appears as its number, such as " (error 42)".
    return u" (" + platform::FromUtf8(reason ? reason : "error " + std::to_string(code)) + u")";
}

} // namespace landex::signature
