#pragma once
// Screens settings-file text before toml++ sees it. The packaged toml++ reaches undefined
// behaviour when its whitespace test meets some non-ASCII characters outside strings (and right
// after a line-ending backslash in a multi-line string). TOML allows non-ASCII characters only in
// strings and comments, so refusing them elsewhere loses no valid file we write.

#include <optional>
#include <string>
#include <string_view>

namespace engine::detail {

// Why the text is refused, or nothing when it is safe to parse.
std::optional<std::string> toml_input_problem(std::string_view text);

}  // namespace engine::detail
