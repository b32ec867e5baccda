#pragma once
// The separate developer edition of the game ("Plinvor Dev"): the updates plugin opens it (or
// offers to install it) where the platform has one; elsewhere its download page opens in the
// browser. The page's address is built in; nothing the game reads (the records file, input,
// the network) can change it, and the game itself downloads and installs nothing.

#include <functional>
#include <string_view>

namespace shell {

inline constexpr std::string_view DEVELOPER_EDITION_URL = "https://dev.plinvor.example/download";

// What happened: the plugin took it, the page was opened, or nothing could be opened.
enum class DeveloperEditionOpened { Plugin, DownloadPage, Failed };
// `open_link` opens an address in the browser (the OS layer's by default; tests pass their own).
DeveloperEditionOpened open_plinvor_dev(
    const std::function<bool(std::string_view url)>& open_link = {});

}  // namespace shell
