// Add-ins and macros as the engine keeps them: a list kept by the store the application is set up
// with, defined add-ins whose functions exist while they are installed, and macro actions that
// open workbooks declare.
#include <gtest/gtest.h>

#include <memory>

#include "office/excel/calc/builtin_functions.h"
#include "office/excel/calc/function_call.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "platform/error.h"
#include "support/error_number.h"

namespace office::excel {
namespace {

using corvane::testing::ErrorNumberOf;

// A store that keeps nothing once it is told to fail.
class FailingStore : public MemoryAddInStore {
 public:
  using MemoryAddInStore::MemoryAddInStore;
  void Save(const std::vector<AddInEntry>& entries) override {
    if (fail) throw office::Error(office::err::kFolderNotWritable, "The folder is read-only.");
    MemoryAddInStore::Save(entries);
  }
  bool fail = false;
};

// An add-in "Twice" (twice.xla) bringing TWICE(x) = 2x, and an action that installs it.
ApplicationSetup TwiceSetup(std::shared_ptr<AddInStore> store) {
  AddInDefinition twice{"Twice", "twice.xla", {}};
  twice.functions.push_back({"TWICE", 1, 1, false, {}, [](FunctionCall& call) -> Operand {
                               const Value x = call.Number(0);
                               if (x.IsError()) return x;
                               return NumberResult(2 * x.number());
                             }});
  MacroAction install{"InstallTwice",
                      [](Application& xl) { xl.AddIns().Add("TWICE.XLA").Installed(true); }};
  return {std::move(store), {std::move(twice)}, {std::move(install)}};
}

std::string Shown(Application& xl, const std::string& formula) {
  xl.Range("A1").Formula(formula);
  xl.Calculate();
  return xl.Range("A1").Text();
}

TEST(AddIns, AnApplicationWithoutASetupKnowsNoAddInsAndRunsNoAction) {
  Application xl;
  EXPECT_EQ(xl.AddIns().Count(), 0);
  EXPECT_EQ(ErrorNumberOf([&] { xl.AddIns()("Twice"); }), 9);
  EXPECT_EQ(ErrorNumberOf([&] { xl.AddIns().Add("twice.xla"); }), 1004);
  xl.Workbooks().Add().Names().Add("go", "=\"InstallTwice\"");
  office::ResumeNext resume;
  resume([&] { xl.Run("go"); });
  EXPECT_EQ(resume.LastErrorNumber(), 1004);
  EXPECT_EQ(resume.LastErrorDescription(),
            "Cannot run the macro 'go'. The macro may not be available in this workbook or all "
            "macros may be disabled.");
}

TEST(AddIns, DefinedFunctionsExistWhileTheirAddInIsInstalled) {
  auto store = std::make_shared<MemoryAddInStore>(
      std::vector<AddInEntry>{{"Other", "other.xll", false}, {"twice", "twice.xla", true}});
  Application xl(TwiceSetup(store));
  xl.Workbooks().Add();
  EXPECT_EQ(Shown(xl, "=TWICE(21)"), "42");  // installed as the store last kept it

  xl.AddIns()("TWICE.xla").Installed(false);
  EXPECT_EQ(Shown(xl, "=TWICE(21)"), "#NAME?");
  EXPECT_FALSE(store->Load()[1].installed);
  xl.AddIns().Item(2).Installed(true);
  EXPECT_EQ(Shown(xl, "=TWICE(21)"), "42");
  EXPECT_EQ(Application().Engine().Functions().Find("TWICE"), nullptr);  // one application's
}

TEST(AddIns, AddListsADefinedAddInOnceAndKeepsItsFlag) {
  auto store = std::make_shared<FailingStore>();
  Application xl(TwiceSetup(store));
  EXPECT_EQ(ErrorNumberOf([&] { xl.AddIns().Add("other.xla"); }), 1004);

  AddIn twice = xl.AddIns().Add("Twice.XLA");
  EXPECT_EQ(twice.Title(), "Twice");
  EXPECT_EQ(twice.Name(), "twice.xla");
  EXPECT_FALSE(twice.Installed());
  twice.Installed(true);
  EXPECT_TRUE(xl.AddIns().Add("twice.xla").Installed());
  EXPECT_EQ(xl.AddIns().Count(), 1);
  EXPECT_EQ(store->Load().size(), 1u);

  // A list the store cannot keep stays as it was, flags and all.
  store->fail = true;
  EXPECT_EQ(ErrorNumberOf([&] { twice.Installed(false); }), 1004);
  EXPECT_TRUE(twice.Installed());
  EXPECT_TRUE(store->Load()[0].installed);
}

TEST(AddIns, RunFindsTheActionAWorkbookDeclares) {
  struct Case {
    const char* declared;  // the value of the name "go" in Book1
    const char* macro;
    long error;
  };
  const Case cases[] = {
      {"=\"InstallTwice\"", "go", 0},
      {"=\"installtwice\"", "GO", 0},  // names and actions in any case
      {"=\"InstallTwice\"", "Book1!go", 0},
      {"=\"InstallTwice\"", "'Book1'!go", 0},
      {"=\"InstallTwice\"", "Book2!go", 1004},  // not that workbook's
      {"=\"InstallTwice\"", "went", 1004},      // not declared
      {"=\"Install\"", "go", 1004},             // no such action
      {"=Sheet1!$A$1", "go", 1004},             // not a declaration
  };
  for (const Case& c : cases) {
    Application xl(TwiceSetup(std::make_shared<MemoryAddInStore>()));
    xl.Workbooks().Add().Names().Add("go", c.declared);
    xl.Workbooks().Add();
    EXPECT_EQ(ErrorNumberOf([&] { xl.Run(c.macro); }), c.error) << c.declared << " " << c.macro;
    EXPECT_EQ(xl.AddIns().Count(), c.error == 0 ? 1 : 0) << c.declared << " " << c.macro;
    if (c.error == 0) {
      EXPECT_EQ(Shown(xl, "=TWICE(2)"), "4") << c.macro;
    }
  }
}

}  // namespace
}  // namespace office::excel
