/*
 * Relays HTTP messages between loopback sockets using one accepting thread and one thread per
 * client connection. Each of those threads opens its own connection to the server, then repeats
 * one cycle: read a whole request, rewrite its Host header, forward it, read the whole answer and
 * send it back. Waits for incoming data are cut into short polls of a shared stop flag, which is
 * how the destructor gets the threads to finish before it joins them.
 */
#include "tests/net/DroppingProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace nettest {

namespace {

// Bounds how long a waiting thread takes to notice the stop flag.
constexpr int kPollMillis = 20;

// Waits for the socket to be readable, giving up when told to stop.
bool WaitReadable(int fd, const std::atomic<bool>& stop) {
  while (!stop.load()) {
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, kPollMillis);
    if (r > 0) return true;
    if (r < 0) return false;
  }
  return false;
}

// A single send may take only part of the data, so the loop carries on from the first unsent byte.
bool SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // MSG_NOSIGNAL turns writing to a closed connection into an error return; otherwise SIGPIPE
    // would end the whole test process.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// The Content-Length of a message head, 0 when it has none.
size_t ContentLength(const std::string& head) {
  // Header names are case-insensitive, so the search runs on a lowered copy.
  std::string lower(head);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The leading line break ties the match to the start of a header line, so a longer name that
  // merely ends in content-length is not taken.
  size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  // 17 is the length of the search text: 2 for the line break, 14 for the name and 1 for the
  // colon. strtoul skips the space and stops at the carriage return.
  return std::strtoul(lower.c_str() + at + 17, nullptr, 10);
}

// Reads one whole message (head and Content-Length body) into msg; bytes
// after it stay in buf for the next one. False on end of stream or stop.
bool ReadMessage(int fd, std::string& buf, std::string& msg, const std::atomic<bool>& stop) {
  for (;;) {
    // The buffer is examined before receiving, because the previous read may already have brought
    // in the whole next message.
    size_t end = buf.find("\r\n\r\n");
    if (end != std::string::npos) {
      // For "POST / HTTP/1.1", "Content-Length: 3" and the body "abc", the blank line is found at
      // end = 34, so total = 34 + 4 + 3 = 41.
      size_t total = end + 4 + ContentLength(buf.substr(0, end + 2));
      if (buf.size() >= total) {
        msg = buf.substr(0, total);
        buf.erase(0, total);
        return true;
      }
    }
    if (!WaitReadable(fd, stop)) return false;
    char chunk[4096];
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buf.append(chunk, static_cast<size_t>(n));
  }
}

// Names the server in the Host header instead of the relay, as a forwarding
// proxy does (the server refuses requests that name another site).
void RenameHost(std::string& request, int port) {
  size_t head = request.find("\r\n\r\n");
  size_t at = request.find("\r\nHost:");
  // A match beyond the head belongs to the body and must stay untouched.
  if (at == std::string::npos || at >= head) return;
  // Searching from at + 2 skips the line break that starts the match, which would otherwise be
  // found again.
  size_t end = request.find("\r\n", at + 2);
  request.replace(at, end - at, "\r\nHost: 127.0.0.1:" + std::to_string(port));
}

// Returns a connected socket that the caller must close, or -1.
int ConnectLoopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// The slash and the trailing space make the match exact: "/BuyShop " is found in "POST
// /quarnel/BuyShop HTTP/1.1" but not in a request for a longer name.
DroppingProxy::DroppingProxy(int upstreamPort, std::string dropFunction)
    : upstreamPort_(upstreamPort), dropPath_("/" + std::move(dropFunction) + " ") {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // Port 0 lets the system pick a free port, which getsockname then reads back.
  addr.sin_port = 0;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    return;
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

// The order matters: once the acceptor has been joined, nobody adds to threads_ any more, and the
// listener is closed last because the acceptor polls it.
DroppingProxy::~DroppingProxy() {
  stop_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    threads.swap(threads_);
  }
  for (auto& t : threads) t.join();
  if (listener_ >= 0) ::close(listener_);
}

void DroppingProxy::AcceptLoop() {
  while (WaitReadable(listener_, stop_)) {
    int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    threads_.emplace_back([this, client] { Serve(client); });
  }
}

void DroppingProxy::Serve(int client) {
  int upstream = ConnectLoopback(upstreamPort_);
  std::string fromClient, fromServer, request, answer;
  bool served = false;
  while (upstream >= 0 && ReadMessage(client, fromClient, request, stop_)) {
    // Counts from the second request on a connection. A Ping followed by the chosen function on
    // one connection gives kept_ 1 and relayed_ 1, and then the connection is dropped.
    if (served) ++kept_;
    served = true;
    std::string firstLine = request.substr(0, request.find("\r\n"));
    bool chosen = firstLine.find(dropPath_) != std::string::npos;
    if (chosen) ++relayed_;
    RenameHost(request, upstreamPort_);
    if (!SendAll(upstream, request) || !ReadMessage(upstream, fromServer, answer, stop_)) break;
    // exchange returns the old value, so across all connections just the first chosen request ends
    // here; later ones find true and are answered.
    if (chosen && !dropped_.exchange(true)) break;  // acted on, never answered
    if (!SendAll(client, answer)) break;
  }
  if (upstream >= 0) ::close(upstream);
  ::close(client);
}

}  // namespace nettest
