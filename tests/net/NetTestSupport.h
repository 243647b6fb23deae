#pragma once
// Shared by the transport and server tests: a hooks object that records the
// order of calls, and a pump loop with a generous deadline.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/Log.h"
#include "host/MethodRegistry.h"
#include "host/net/NetBase.h"

namespace nettest {

struct RecordingHooks : host::NetHooks {
  std::string url;
  std::string guide;
  std::string session;  // sent as the session header with every request when set
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;

  void Note(std::string e) {
    events.push_back(std::move(e));
    threads.push_back(std::this_thread::get_id());
  }
  std::string GetServerUrl(const std::string& fn) override {
    Note("GetServerUrl:" + fn);
    return url;
  }
  std::string GetGuide(const std::string& fn) override {
    Note("GetGuide:" + fn);
    return guide;
  }
  std::string SessionToken(const std::string&) override { return session; }
  void SetNextSendGuide(const std::string& fn) override { Note("SetNextSendGuide:" + fn); }
  void SessionTimeout(const std::string& reply) override { Note("SessionTimeout:" + reply); }
  void ShowStopServiceNotice(const std::string& reply) override { Note("ShowStopServiceNotice:" + reply); }
  void ShowServerError() override { Note("ShowServerError"); }
};

// Pumps until nothing is in flight (or 10 s pass, so a fault cannot hang the run).
inline void PumpAll(host::NetBase& net) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (net.InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
    net.Pump();
    net.Wait(5);
  }
}

// A client for server tests: posts one request and returns the reply text
// given to the callback, or "<failed>" when the transport failed.
class Client {
 public:
  explicit Client(const std::string& url, host::NetSettings settings = {}) : net_(methods_, log_, settings) {
    hooks_.url = url;
    net_.SetHooks(&hooks_);
    methods_.Register("Test.OnReply", [this](const host::HostArgs& a) { last_ = host::ArgText(a, 0); });
  }
  std::string Call(const std::string& fn, const std::string& query) {
    last_ = "<failed>";
    net_.Send(fn, query, "Test.OnReply");
    PumpAll(net_);
    return last_;
  }
  host::NetBase& Net() { return net_; }
  host::Log& Log() { return log_; }
  RecordingHooks& Hooks() { return hooks_; }

 private:
  host::MethodRegistry methods_;
  host::Log log_;
  RecordingHooks hooks_;
  host::NetBase net_;
  std::string last_;
};

}  // namespace nettest
