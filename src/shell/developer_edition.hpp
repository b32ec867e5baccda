#pragma once
// The separate developer edition of the game ("Plinvor Dev"): the updates plugin opens it (or
// offers to install it) where the platform has one; elsewhere its download page opens in the
// browser. The page's address is built in; nothing the game reads (the records file, input,
// the network) can change it, and the game itself downloads and installs nothing.

#include <string_view>

namespace shell {

inline constexpr std::string_view DEVELOPER_EDITION_URL = "https://plinvor.dev/developer-edition";

// What happened: the plugin took it, the page was opened, or nothing could be opened.
enum class DeveloperEditionOpened { Plugin, DownloadPage, Failed };
DeveloperEditionOpened open_plinvor_dev();

}  // namespace shell
