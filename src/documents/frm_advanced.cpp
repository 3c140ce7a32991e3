#include "documents/frm_advanced.h"

#include "documents/frm_format.h"
#include "shell/program.h"
#include "ui/title_banner.h"

namespace documents {

namespace {

constexpr int kDefaultBlankLines = 8;
constexpr int kMostBlankLines = 68;
// The number box and the four YES/NO lists line up at one width; the lists are tall enough for
// both their items.
constexpr int kChoiceListWidth = 64;
constexpr int kChoiceListHeight = 40;

// Selects the item of that text, when the list holds it.
void Select(ui::ListBox& list, const std::string& text) {
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.List(i) == text) list.SetListIndex(i);
  }
}

}  // namespace

bool Chosen(const ui::ListBox& list, const std::string& text) {
  const int index = list.ListIndex();
  return index >= 0 && list.List(index) == text;
}

frmAdvanced::frmAdvanced(ui::Host& host, shell::Program& program)
    : Form(host, "frmAdvanced"), program_(program) {
  SetBackColor(ui::kRoseBackground);
  SetCaption("Change the advanced format settings");
  lblpara.SetCaption("Select the number of blank lines to insert between questions.");
  txtPara.SetLocked(true);
  // The top is the largest number, so that the up arrow adds one; the bar reaches one step below
  // the least number, so that the message has room to be asked for.
  vscrPara.SetMin(kMostBlankLines);
  vscrPara.SetMax(0);
  Label2.SetCaption("Show the A-to-E selections (choose NO to hide selections)");
  Label5.SetCaption("Create a questionset.rtf file with many alternates for each question");
  Label1.SetCaption(kSaveLinksCaption);
  optSaveYes.SetCaption("Yes");
  optSaveYes.SetToolTipText("To edit and make replicants later = Yes");
  optSaveNo.SetCaption("No");
  optSaveNo.SetToolTipText("Usually this fits");
  optSaveNo.SetValue(true);
  Label3.SetCaption("Make an html file for website that lets students select questions");
  Label4.SetCaption("Also save all versions as a web-page");
  cmdSave.SetCaption("Save Changes");
  cmdCancel.SetCaption("Cancel Changes");

  vscrPara.OnChange([this] { vscrPara_Change(); });
  cmdSave.OnClick([this] { cmdSave_Click(); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });

  txtPara.SetWidth(kChoiceListWidth);
  for (ui::ListBox* list : {&lstShowAtoE, &lstMakeQSet, &lstMakeHTML, &lstWebPage}) {
    list->SetWidth(kChoiceListWidth);
    list->SetHeight(kChoiceListHeight);
  }

  AddAlignedRow({&lblpara, &txtPara, &vscrPara});
  AddAlignedRow({&Label2, &lstShowAtoE});
  AddAlignedRow({&Label5, &lstMakeQSet});
  AddAlignedRow({&Label1, &optSaveYes, &optSaveNo});
  AddAlignedRow({&Label3, &lstMakeHTML});
  AddAlignedRow({&Label4, &lstWebPage});
  AddRow({&cmdSave, &cmdCancel});
}

void frmAdvanced::Form_Load() {
  SetBlankLines(kDefaultBlankLines);
  ResetLists();
}

void frmAdvanced::SetBlankLines(int lines) {
  txtPara.SetText(std::to_string(lines));
  vscrPara.SetValue(lines);
}

int frmAdvanced::BlankLines() const {
  return std::stoi(txtPara.Text());
}

void frmAdvanced::ResetLists() {
  Select(lstShowAtoE, "YES");
  Select(lstMakeHTML, "NO");
  Select(lstMakeQSet, "NO");
  Select(lstWebPage, "NO");
}

void frmAdvanced::vscrPara_Change() {
  txtPara.SetFocus();
  if (vscrPara.Value() < 1) {
    ui::MsgBox(GetHost(), "There must be at least one blank line between questions!", ui::vbOKOnly,
               "For your information...");
    SetBlankLines(1);
    return;
  }
  txtPara.SetText(std::to_string(vscrPara.Value()));
}

void frmAdvanced::cmdSave_Click() {
  Hide();
  program_.frmFormat->Show();
}

void frmAdvanced::cmdCancel_Click() {
  Hide();
  SetBlankLines(kDefaultBlankLines);
  ResetLists();
  program_.frmFormat->Show();
}

}  // namespace documents
