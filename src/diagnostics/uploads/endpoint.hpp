#pragma once
// Where records go: an https URL on the development server, whose host is a build setting.

#include <string>
#include <string_view>

namespace diagnostics::uploads {

inline constexpr std::string_view ROUNDS_PATH = "/plinvor-rounds.php";
inline constexpr std::string_view PLAYTEST_PATH = "/plinvor-dev-playtest.php";

// The development server's host (and port) this build was configured with; empty when none.
std::string_view development_server_host();

// "https://" + host + path, or an empty text when the host is empty.
std::string endpoint_for_host(std::string_view host, std::string_view path);
// The endpoint of `path` on this build's development server (empty when it has none).
std::string development_endpoint(std::string_view path);

// Whether records may be posted to `url`: https, a host name or IP literal with an optional
// port, no user name or password, no fragment, printable ASCII only. Everything else is
// refused before a connection is tried.
bool is_acceptable_endpoint(std::string_view url);

}  // namespace diagnostics::uploads
