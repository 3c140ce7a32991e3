// Forms: load on first touch, show and hide, unload and a fresh load after it.
#include <gtest/gtest.h>

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/form_slot.h"
#include "ui/frame.h"
#include "ui/shared_windows.h"
#include "ui/testing/scripted_host.h"
#include "ui/text_box.h"

namespace ui {
namespace {

class frmSample : public Form {
 public:
  frmSample(Host& host, int& loads, FormSlot<frmSample>*& self)
      : Form(host, "frmSample"), loads_(loads), self_(self) {
    cmdOK.OnClick([this] { cmdOK_Click(); });
    fraBox.Layout().AddRow({&txtName});
    AddRow({&fraBox});
    AddRow({&cmdOK});
  }
  Frame fraBox{"fraBox"};
  TextBox txtName{"txtName"};
  CommandButton cmdOK{"cmdOK"};

 protected:
  void Form_Load() override {
    ++loads_;
    txtName.SetText("default");
    // Touching the form from its own Load gets the form being loaded, not a second one.
    (*self_)->SetCaption("Sample");
  }

 private:
  void cmdOK_Click() {
    Hide();
    self_->Unload();  // a form may unload itself from its own handler
  }
  int& loads_;
  FormSlot<frmSample>*& self_;
};

struct SampleFixture {
  testing::ScriptedHost host;
  int loads = 0;
  FormSlot<frmSample>* self = nullptr;
  FormSlot<frmSample> slot{[this] { return std::make_unique<frmSample>(host, loads, self); }};
  SampleFixture() { self = &slot; }
};

TEST(FormSlot, LoadsOnFirstTouchOnceAndAfreshAfterUnload) {
  SampleFixture f;
  EXPECT_FALSE(f.slot.Loaded());
  EXPECT_EQ(f.loads, 0);
  EXPECT_EQ(f.slot->txtName.Text(), "default");  // touching a control loads the form
  EXPECT_EQ(f.slot->Caption(), "Sample");
  f.slot->txtName.SetText("changed");
  EXPECT_EQ(f.loads, 1);

  f.slot->Show();
  EXPECT_TRUE(f.host.IsShown("frmSample"));
  f.slot->cmdOK.Click();
  EXPECT_FALSE(f.slot.Loaded());
  EXPECT_FALSE(f.host.IsShown("frmSample"));

  EXPECT_EQ(f.slot->txtName.Text(), "default");  // a fresh form, loaded again
  EXPECT_EQ(f.loads, 2);
  EXPECT_EQ(f.host.Events(),
            (std::vector<std::string>{"show frmSample", "hide frmSample", "unload frmSample"}));
}

TEST(Form, ControlsIncludeThoseInFrames) {
  SampleFixture f;
  EXPECT_EQ(f.slot->FindControl("txtName"), &f.slot->txtName);
  EXPECT_EQ(f.slot->Controls().size(), 3u);
  EXPECT_EQ(f.slot->FindControl("nothing"), nullptr);
}

TEST(Form, SetFocusTellsTheHostWhichControlOfWhichForm) {
  SampleFixture f;
  f.slot->txtName.SetFocus();  // in a frame
  f.slot->cmdOK.SetFocus();
  EXPECT_EQ(f.host.FocusedControl("frmSample"), "cmdOK");
  EXPECT_EQ(f.host.Events(),
            (std::vector<std::string>{"focus frmSample.txtName", "focus frmSample.cmdOK"}));
}

TEST(Form, ModalShowRunsTheScriptedActionAndReturnsWhenHidden) {
  SampleFixture f;
  f.host.ExpectModal("frmSample", [](Form& form) {
    auto& sample = static_cast<frmSample&>(form);
    sample.txtName.SetText("typed");
    sample.Hide();
  });
  f.slot->Show(true);
  EXPECT_EQ(f.slot->txtName.Text(), "typed");
  EXPECT_FALSE(f.slot->Visible());
}

// The progress window's step text stands inside the window as well as in its caption.
TEST(SharedWindows, TheProgressWindowShowsItsStepTextInside) {
  testing::ScriptedHost host;
  frmPercentage progress(host);
  EXPECT_EQ(progress.lblCaption.Caption(), "Percentage Complete");
  progress.SetCaption("Merging screen names for Two, Bo");
  EXPECT_EQ(progress.lblCaption.Caption(), "Merging screen names for Two, Bo");
}

}  // namespace
}  // namespace ui
