// course::HostAlertPrompts: the questions an Excel instance asks while its alerts are on (whether
// to replace a file), asked through the program's host as Yes/No boxes.
#pragma once

#include <string>

#include "office/excel/object_model/alert_prompts.h"
#include "ui/host.h"

namespace course {

class HostAlertPrompts : public office::excel::AlertPrompts {
 public:
  // The host must outlive the prompts.
  explicit HostAlertPrompts(ui::Host& host) : host_(host) {}

  // The question in a box with Yes and No and the exclamation icon; true for Yes.
  bool Confirm(const std::string& question) override;

 private:
  ui::Host& host_;
};

// Asks through the host, as a save with alerts on does, whether to replace what stands at `path`:
// a file, or a symbolic link of any kind, a dangling one too. True when nothing stands there or
// the answer is Yes.
bool MayReplace(ui::Host& host, const std::string& path);

// Whether a symbolic link stands at `path`, whether or not it leads anywhere. Never throws.
bool IsLinkAt(const std::string& path);

}  // namespace course
