// What the host does with a failure that escapes a handler, and ending the program at once.
#include "ui/host.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/error.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/form_slot.h"
#include "ui/testing/scripted_host.h"

namespace ui {
namespace {

class frmJob : public Form {
 public:
  explicit frmJob(Host& host) : Form(host, "frmJob") { AddRow({&cmdGo, &cmdInner}); }
  CommandButton cmdGo{"cmdGo"};
  CommandButton cmdInner{"cmdInner"};
};

struct Fixture {
  testing::ScriptedHost host;
  FormSlot<frmJob> job{[this] { return std::make_unique<frmJob>(host); }};
  int home_shown = 0;
  std::vector<std::string> ran;
  Fixture() {
    host.SetHomeWindow([this] { ++home_shown; });
  }
};

TEST(Host, AFailureEscapingAHandlerIsShownAndTheProgramGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> failure;
    std::string text;
  };
  const Case cases[] = {
      {"office error", [] { throw office::Error(5941, "The requested member does not exist."); },
       "error #: 5941\rError: The requested member does not exist."},
      {"other exception", [] { throw std::runtime_error("vector too long"); },
       "error #: 51\rError: vector too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.job->cmdGo.OnClick([&] {
      f.host.SetMousePointer(MousePointer::kHourglass);
      f.job->Hide();
      c.failure();
    });
    f.job->Show();
    f.host.ExpectMsgBox(vbOK);
    f.job->cmdGo.Click();
    ASSERT_EQ(f.host.Boxes().size(), 1u);
    EXPECT_EQ(f.host.Boxes()[0].prompt, c.text);
    EXPECT_EQ(f.host.Boxes()[0].title, "Corvane: warning from frmJob");
    EXPECT_EQ(f.host.Boxes()[0].buttons, vbOKOnly | vbCritical);
    EXPECT_EQ(f.host.Pointer(), MousePointer::kDefault);
    EXPECT_EQ(f.home_shown, 1);  // the handler left no window on screen
    EXPECT_FALSE(f.host.ProgramEnded());
  }
}

// A handler raised from inside another passes its failure up: the outer one stops there, one box
// is shown, and a window still on screen is left as it is.
TEST(Host, AHandlerInsideAnotherPassesItsFailureUp) {
  Fixture f;
  f.job->cmdInner.OnClick([&] { throw office::Error(53, "File not found"); });
  f.job->cmdGo.OnClick([&] {
    f.ran.push_back("before");
    f.job->cmdInner.Click();
    f.ran.push_back("after");
  });
  f.job->Show();
  f.host.ExpectMsgBox(vbOK, "error #: 53");
  f.job->cmdGo.Click();
  EXPECT_EQ(f.ran, std::vector<std::string>{"before"});
  EXPECT_EQ(f.host.Boxes().size(), 1u);
  EXPECT_EQ(f.home_shown, 0);
  EXPECT_TRUE(f.host.IsShown("frmJob"));
}

TEST(Host, AFailureInALoadEventIsShownToo) {
  struct frmBroken : Form {
    explicit frmBroken(Host& host) : Form(host, "frmBroken") {}
    void Form_Load() override { throw office::Error(76, "Path not found"); }
  };
  testing::ScriptedHost host;
  FormSlot<frmBroken> broken([&] { return std::make_unique<frmBroken>(host); });
  host.ExpectMsgBox(vbOK, "error #: 76");
  broken->Show();
  EXPECT_EQ(host.Boxes()[0].title, "Corvane: warning from frmBroken");
}

// Ending at once runs nothing more of the procedure or its callers: neither ResumeNext, an
// error handler nor the host's box takes it for a failure.
TEST(Host, EndNowStopsEverythingAndEndsTheProgram) {
  Fixture f;
  auto procedure = [&] {
    office::ResumeNext next;
    next([&] {
      f.ran.push_back("last statement");
      f.host.EndNow();
    });
    f.ran.push_back("after ResumeNext");
  };
  f.job->cmdInner.OnClick([&] {
    try {
      procedure();
    } catch (const office::Error&) {
      f.ran.push_back("error handler");
    } catch (const std::exception&) {
      f.ran.push_back("exception handler");
    }
    f.ran.push_back("after the handlers");
  });
  f.job->cmdGo.OnClick([&] {
    f.job->cmdInner.Click();
    f.ran.push_back("caller");
  });
  f.job->Show();
  f.job->cmdGo.Click();
  EXPECT_EQ(f.ran, std::vector<std::string>{"last statement"});
  EXPECT_TRUE(f.host.ProgramEnded());
  EXPECT_TRUE(f.host.Boxes().empty());
}

}  // namespace
}  // namespace ui
