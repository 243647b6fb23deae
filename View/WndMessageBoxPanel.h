#pragma once
#include <functional>
#include <string>

#include "Logic/ScreenProtocol.h"
#include "View/WindowData.h"
#include "host/HostValue.h"

namespace game {

// A dialog button's callback. It gets the argument the opener handed in, or
// an empty value (std::monostate) when the opener passed none. An empty
// std::function means "no callback": the button only closes the window.
using DialogBack = std::function<void(const host::HostValue& arg)>;

// The setter data of the message box.
struct MessageBoxInfo {
  std::string m_title;
  std::string m_Dec;
  DialogBack m_OkBack;
  host::HostValue m_OkBackParam;
  DialogBack m_CencelBack;
  host::HostValue m_CencelBackParam;
  // A box that ends the session is drawn in front of every window.
  bool inFront = false;
};

// Runs the OK or the cancel callback of a question window. From copies: the
// callback may open another window, whose setters rewrite the view's data.
inline void AnswerDialog(const MessageBoxInfo& data, bool ok) {
  DialogBack back = ok ? data.m_OkBack : data.m_CencelBack;
  host::HostValue arg = ok ? data.m_OkBackParam : data.m_CencelBackParam;
  if (back) back(arg);
}

// View of the message box: a title, a text, OK and Cancel. The opener hands
// it its data right after opening it; the window draws once when built.
class WndMessageBoxPanel : public ScreenPanel {
 public:
  explicit WndMessageBoxPanel(Runtime& rt);

  // Stores the six values; the window requested last shows them.
  void SetInfo(std::string title, std::string text, DialogBack okBack = {}, host::HostValue okParam = {},
               DialogBack cancelBack = {}, host::HostValue cancelParam = {});

  // Marks the box just asked for as one that ends the session.
  void SetInFront() {
    data_.Update([](MessageBoxInfo& d) { d.inFront = true; });
  }

  const std::string& GetTitle() const { return data_.Current().m_title; }
  const std::string& GetDec() const { return data_.Current().m_Dec; }
  const DialogBack& GetOkBack() const { return data_.Current().m_OkBack; }
  const host::HostValue& GetOkBackParam() const { return data_.Current().m_OkBackParam; }
  const DialogBack& GetCancelBack() const { return data_.Current().m_CencelBack; }
  const host::HostValue& GetCancelBackParam() const { return data_.Current().m_CencelBackParam; }

  // Called by the controller when a panel is requested: the setters that
  // follow belong to that panel.
  void Requested() { data_.Requested(); }
  // The data of the panel being built, and of a live panel (nullptr when unknown).
  const MessageBoxInfo& Shown() const { return shown_; }
  const MessageBoxInfo* DataOf(host::ObjRef panel) const { return data_.Of(panel); }

  // Forgets the data of panels that no longer exist.
  void Prune();

  void Awake(host::ObjRef obj) override;
  void InitPanel() override;
  // Clears the title, text, callbacks and arguments, then closes the controller.
  void OnDestroy() override;

  // Widgets of the newest panel (null before the build or when the template lacks them).
  host::ObjRef Lbl_Title, Lbl_Des, Btn_Cancel, Btn_Ok;

 private:
  WindowData<MessageBoxInfo> data_;
  MessageBoxInfo shown_;
};

}  // namespace game
