/*
 * Runs an HTTPS server on a background thread and records what clients send. The constructor makes
 * the certificate, TLS context and listening socket, and starts the thread last; serve() then
 * accepts connections one by one and handle() reads, records and answers a single request on each.
 * The recorded requests and the responder are shared with the test thread under mutex_, while the
 * stop flag and the overlap counter are atomic. Waiting loops poll in steps of 20 ms so that they
 * notice the stop flag.
 */
#include "loopback_https_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace engine::test {
namespace {

// A self-signed EC certificate for IP 127.0.0.1, valid for a day.
bool make_certificate(EVP_PKEY*& key, X509*& certificate) {
  // The out parameters keep whatever was made even when this returns false; the caller frees both.
  key = EVP_EC_gen("P-256");
  certificate = X509_new();
  if (key == nullptr || certificate == nullptr) return false;
  // The version field counts from zero, so 2 means X.509 v3, which extensions require.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  // Starting a minute in the past tolerates small clock differences.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(certificate, name);
  X509V3_CTX v3;
  X509V3_set_ctx_nodb(&v3);
  X509V3_set_ctx(&v3, certificate, certificate, nullptr, nullptr, 0);
  // Clients match an IP address against subjectAltName. CA:TRUE lets the certificate serve as its
  // own trust anchor.
  const char* const extensions[][2] = {{"subjectAltName", "IP:127.0.0.1"},
                                       {"basicConstraints", "critical,CA:TRUE"}};
  for (const auto& entry : extensions) {
    X509_EXTENSION* extension = X509V3_EXT_nconf(nullptr, &v3, entry[0], entry[1]);
    if (extension == nullptr) return false;
    // X509_add_ext stores a copy, so the local extension is freed on each pass.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
  }
  // Signing comes last because the signature covers all the fields set above. It returns the
  // signature size, or 0 on failure.
  return X509_sign(certificate, key, EVP_sha256()) > 0;
}

// Repeats until all bytes are accepted, since one SSL_write may take only part of them. Empty
// input succeeds without a call.
bool write_all(SSL* ssl, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const int n = SSL_write(ssl, bytes.data() + sent, static_cast<int>(bytes.size() - sent));
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Each line in extra_headers must bring its own CRLF, because the fixed headers follow directly.
// Content-Length is taken from the body, so the two cannot disagree.
std::string reply(int status, const char* reason, const std::string& extra_headers,
                  const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + extra_headers +
         "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

const char* reason_of(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

LoopbackHttpsServer::LoopbackHttpsServer(const std::filesystem::path& work_folder) {
  std::signal(SIGPIPE, SIG_IGN);  // a client that hung up must not end the test run
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  // The && chain stops at the first failure, so a null context or key is never passed on.
  const bool made = context != nullptr && make_certificate(key, certificate) &&
                    SSL_CTX_use_certificate(context, certificate) == 1 &&
                    SSL_CTX_use_PrivateKey(context, key) == 1;
  if (made) {
    certificate_file_ = work_folder / "loopback-cert.pem";
    if (FILE* file = std::fopen(certificate_file_.c_str(), "w")) {
      PEM_write_X509(file, certificate);
      std::fclose(file);
    }
  }
  // The context holds its own references to the certificate and key, so the local ones are dropped
  // on success and failure alike. Both calls accept null.
  X509_free(certificate);
  EVP_PKEY_free(key);
  if (!made) {
    SSL_CTX_free(context);
    return;
  }
  context_ = context;

  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below reads back which one.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listener_ < 0 ||
      ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // Resetting to -1 makes ok() false, and no thread is started. context_ stays set for the
    // destructor to free.
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    return;
  }
  port_ = ntohs(address.sin_port);
  // Started last, because serve() reads listener_ and context_ without a lock.
  thread_ = std::thread([this] { serve(); });
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
  // The order matters: the thread uses the listener and the context until join returns, so both
  // are released only after it.
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string LoopbackHttpsServer::url(std::string_view path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

ReceivedRequest LoopbackHttpsServer::last_request() const {
  // Returns a copy made under the lock, because the server thread may replace last_ at any moment.
  std::lock_guard lock(mutex_);
  return last_;
}

std::vector<ReceivedRequest> LoopbackHttpsServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackHttpsServer::set_responder(Responder responder) {
  std::lock_guard lock(mutex_);
  responder_ = std::move(responder);
}

void LoopbackHttpsServer::serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // A timeout or an error just leads back to the stop check, so the destructor waits about 20 ms
    // when the server is idle.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    handle(connection);
    ::close(connection);
  }
}

void LoopbackHttpsServer::handle(int connection) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
  SSL_set_fd(ssl, connection);
  // A client that rejects the certificate ends up here, and its attempt is not recorded as a
  // request.
  if (SSL_accept(ssl) != 1) {
    SSL_free(ssl);
    return;
  }
  // Read the head, then as much body as Content-Length announces.
  std::string data;
  char buffer[4096];
  std::size_t head_end = std::string::npos;
  std::size_t wanted = 0;
  while (true) {
    if (head_end == std::string::npos) {
      // Searches all the data again after each read, so a blank line split across two reads is
      // still found.
      head_end = data.find("\r\n\r\n");
      if (head_end != std::string::npos) {
        const auto at = data.find("Content-Length: ");
        // 16 is the length of "Content-Length: ". With at = 30 and the line end at 48, the digits
        // start at 46 and 48 - 30 - 16 = 2 of them are taken.
        if (at != std::string::npos && at < head_end)
          wanted = std::stoul(data.substr(at + 16, data.find("\r\n", at) - at - 16));
      }
    }
    // The 4 covers the blank line's CRLF CRLF: with head_end 100 and 12 body bytes wanted, reading
    // stops at 116.
    if (head_end != std::string::npos && data.size() >= head_end + 4 + wanted) break;
    const int n = SSL_read(ssl, buffer, sizeof buffer);
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  if (head_end == std::string::npos) {
    SSL_free(ssl);
    return;
  }
  const std::string head = data.substr(0, head_end);
  const ReceivedRequest received{head, data.substr(head_end + 4)};
  Responder responder;
  {
    std::lock_guard lock(mutex_);
    // Recording comes before the reply, so a client that has its answer will find its request
    // here. The responder is copied and later called without the lock, so it may itself call
    // last_request() or requests(), which take the same mutex.
    last_ = received;
    requests_.push_back(received);
    responder = responder_;
  }
  // A connection already queued behind this one means a second request was started before
  // this one was answered.
  pollfd queued{listener_, POLLIN, 0};
  // The zero timeout only looks; the waiting connection stays queued for serve() to accept later.
  if (::poll(&queued, 1, 0) > 0) ++overlapping_;
  const auto hold_until_hang_up = [&] {
    while (!stopping_) {
      pollfd peer{connection, POLLIN, 0};
      if (::poll(&peer, 1, 20) > 0) {
        // Anything the client still sends is discarded; a result of zero or less means it hung up.
        if (SSL_read(ssl, buffer, sizeof buffer) <= 0) break;
      }
    }
  };
  const std::string target = head.substr(0, head.find("\r\n"));
  const auto has = [&target](const char* path) {
    // The spaces on both sides demand the whole path: "GET /ok HTTP/1.1" matches, "/ok?x=1" does
    // not.
    return target.find(std::string(" ") + path + " ") != std::string::npos;
  };
  // The fixed paths are tested before the responder, so a test cannot override them.
  if (has("/ok")) {
    write_all(ssl, reply(200, "OK", "", R"({"id":"abc"})"));
  } else if (has("/bad")) {
    write_all(ssl, reply(400, "Bad Request", "", R"({"error":"bad"})"));
  } else if (has("/redirect")) {
    write_all(ssl, reply(302, "Found", "Location: " + url("/ok") + "\r\n", ""));
  } else if (has("/big")) {
    write_all(ssl, reply(200, "OK", "", std::string(4096, 'x')));
  } else if (has("/headers")) {
    std::string lines;
    // Ten lines of 514 bytes and thirty of 515 give 20,590 bytes of filler headers.
    for (int i = 0; i < 40; ++i) lines += "X-Filler-" + std::to_string(i) + ": " + std::string(500, 'h') + "\r\n";
    write_all(ssl, reply(200, "OK", lines, R"({"id":"abc"})"));
  } else if (has("/slow")) {
    hold_until_hang_up();  // the client gives up and closes, or the server stops
  } else if (responder) {
    const ScriptedReply scripted = responder(received);
    if (scripted.hold)
      hold_until_hang_up();
    else
      write_all(ssl, reply(scripted.status, reason_of(scripted.status), "", scripted.body));
  } else {
    write_all(ssl, reply(404, "Not Found", "", ""));
  }
  // Sends the TLS close notice while the socket is still open; serve() closes it afterwards.
  SSL_shutdown(ssl);
  SSL_free(ssl);
}

// Binds to port 0 so the kernel picks a free port, reads it back and never calls listen. Returns 0
// if a step fails.
int closed_loopback_port() {
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  if (probe >= 0) ::close(probe);
  return port;
}

}  // namespace engine::test
