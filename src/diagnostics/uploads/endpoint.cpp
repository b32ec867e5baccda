/*
 * Builds the upload URL from a host fixed at compile time and checks a URL before records are
 * posted to it. An empty host gives an empty URL, which RoundUpload::_can_send takes as having no
 * server and passes over without an error. The check goes from the outside in: scheme, characters,
 * authority, port, then host.
 */
#include "diagnostics/uploads/endpoint.hpp"

#ifndef PLINVOR_DEVELOPMENT_SERVER_HOST
#define PLINVOR_DEVELOPMENT_SERVER_HOST ""
#endif

namespace diagnostics::uploads {
namespace {

constexpr std::string_view SCHEME = "https://";

bool is_host_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

bool is_port(std::string_view digits) {
  // Five digits at most keep the value below 100000, so it cannot overflow; "65536" gets past this
  // line and fails the range test at the end.
  if (digits.empty() || digits.size() > 5) return false;
  unsigned value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value >= 1 && value <= 65535;
}

bool is_host(std::string_view host) {
  // Brackets mark an IP literal. Only its characters are checked, not the form of the address:
  // "[::1]" passes, "[]" fails as empty.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    for (const char c : host.substr(1, host.size() - 2)) {
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
            c == ':' || c == '.'))
        return false;
    }
    return host.size() > 2;
  }
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (const char c : host) {
    if (!is_host_char(c)) return false;
  }
  return true;
}

}  // namespace

std::string_view development_server_host() {
  return PLINVOR_DEVELOPMENT_SERVER_HOST;
}

std::string endpoint_for_host(std::string_view host, std::string_view path) {
  if (host.empty()) return {};
  std::string url(SCHEME);
  url += host;
  url += path;
  return url;
}

std::string development_endpoint(std::string_view path) {
  return endpoint_for_host(development_server_host(), path);
}

bool is_acceptable_endpoint(std::string_view url) {
  if (!url.starts_with(SCHEME)) return false;
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '#') return false;
  }
  std::string_view rest = url.substr(SCHEME.size());
  const std::size_t authority_end = rest.find_first_of("/?");
  const std::string_view authority = rest.substr(0, authority_end);
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  const std::size_t colon = authority.rfind(':');
  const std::size_t bracket = authority.rfind(']');
  // A colon inside brackets belongs to the address. In "[::1]:8443" the last colon follows the
  // bracket and splits off 8443; in "[::1]" it does not, and the whole authority is the host.
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    if (!is_port(authority.substr(colon + 1))) return false;
    host = authority.substr(0, colon);
  }
  return is_host(host);
}

}  // namespace diagnostics::uploads
