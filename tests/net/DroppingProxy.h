#pragma once
// A relay on 127.0.0.1 for transport tests: it passes HTTP/1.1 exchanges on
// to a server and its answers back, keeping both connections open between
// requests, except that the first request for one chosen function is passed
// on, its answer read in full (so the server has acted) and then the
// client's connection closed without a byte of it. That is what a client
// sees when a kept-alive connection dies after the request went out.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

class DroppingProxy {
 public:
  DroppingProxy(int upstreamPort, std::string dropFunction);
  ~DroppingProxy();  // closes every connection and joins its threads
  DroppingProxy(const DroppingProxy&) = delete;
  DroppingProxy& operator=(const DroppingProxy&) = delete;

  // 0 when the relay could not listen.
  int Port() const { return port_; }
  // Requests for the chosen function passed on to the server so far.
  int Relayed() const { return relayed_.load(); }
  // Requests that came over a connection which had carried one before.
  int OnKeptConnections() const { return kept_.load(); }

 private:
  void AcceptLoop();
  void Serve(int client);

  int upstreamPort_;
  std::string dropPath_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> dropped_{false};
  std::atomic<int> relayed_{0};
  std::atomic<int> kept_{0};
  std::mutex mutex_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace nettest
