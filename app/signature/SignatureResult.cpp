/*
 * Turns the two outcome enums into the fixed English words used in JSON, apart from the translated
 * texts, so changing the language does not change the output.
 */
#include "app/signature/SignatureResult.h"

namespace landex::signature {

std::string_view SignatureWord(SignatureState state)
{
    switch (state) {
    case SignatureState::Valid:
        return "valid";
    case SignatureState::Invalid:
        return "invalid";
    case SignatureState::None:
        return "none";
    case SignatureState::Unreadable:
        return "unreadable";
    }
    // Reached only by a value outside the enum.
    return {};
}

std::string_view ChainWord(ChainState state)
{
    switch (state) {
    case ChainState::Verified:
        return "verified";
    case ChainState::Unverified:
        return "unverified";
    case ChainState::Failed:
        return "failed";
    // NotChecked has no word, so it shares the empty view below.
    case ChainState::NotChecked:
        break;
    }
    return {};
}

} // namespace landex::signature
