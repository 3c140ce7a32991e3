// course::HostAlertPrompts: the questions an Excel instance asks while its alerts are on (whether
// to replace a file), asked through the program's host as Yes/No boxes.
#pragma once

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

}  // namespace course
