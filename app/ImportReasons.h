#pragma once
// Why an archive or a document was not filed, as a sentence a user understands.

#include <string>
#include <string_view>

namespace landex::app {

// The engine's or the archive reader's reason put in plain words; a reason of no known shape is kept, on
// one line.
std::u16string PlainReason(std::u16string_view reason);

} // namespace landex::app
