#include "ui/host.h"

#include <exception>

#include "platform/error.h"

namespace ui {
namespace {

// Counts a running handler for as long as it runs, however it ends.
class HandlerCount {
 public:
  explicit HandlerCount(int& count) : count_(count) { ++count_; }
  ~HandlerCount() { --count_; }
  HandlerCount(const HandlerCount&) = delete;
  HandlerCount& operator=(const HandlerCount&) = delete;

 private:
  int& count_;
};

}  // namespace

MsgBoxResult MsgBox(Host& host, const std::string& prompt, int buttons, const std::string& title) {
  return host.ShowMessageBox(prompt, buttons, title.empty() ? kProgramTitle : title);
}

std::string InputBox(Host& host, const std::string& prompt, const std::string& title,
                     const std::string& default_text) {
  return host.ShowInputBox(prompt, title.empty() ? kProgramTitle : title, default_text);
}

std::string ErrorText(long number, const std::string& description) {
  return "error #: " + std::to_string(number) + "\rError: " + description;
}

std::string WarningTitle(const std::string& component) {
  return std::string(kProgramTitle) + ": warning from " + component;
}

void Host::RunEvent(const std::string& form_name, const std::function<void()>& handler) {
  if (running_handlers_ > 0) {
    handler();
    return;
  }
  HandlerCount count(running_handlers_);
  try {
    handler();
  } catch (const EndNowSignal&) {
    EndProgram();
  } catch (const office::Error& e) {
    ReportEscapedFailure(form_name, e.Number(), e.Description());
  } catch (const std::exception& e) {
    ReportEscapedFailure(form_name, office::err::kInternalError, e.what());
  } catch (...) {
    ReportEscapedFailure(form_name, office::err::kInternalError, "Internal error");
  }
}

void Host::ReportEscapedFailure(const std::string& form_name, long number,
                                const std::string& description) {
  SetMousePointer(MousePointer::kDefault);
  MsgBox(*this, ErrorText(number, description), vbOKOnly | vbCritical, WarningTitle(form_name));
  if (AnyFormShown() || !show_home_) return;
  try {
    show_home_();
  } catch (...) {
    // The home window failing too leaves nothing more to show.
  }
}

void Host::EndNow() {
  ending_now_ = true;
  throw EndNowSignal{};
}

void Host::RunNestedLoop(const std::function<void()>& loop) {
  const int waiting = running_handlers_;
  running_handlers_ = 0;
  try {
    loop();
  } catch (...) {
    running_handlers_ = waiting;
    throw;
  }
  running_handlers_ = waiting;
  if (ending_now_) throw EndNowSignal{};
}

}  // namespace ui
