/*
 * The Header dialog holds the four header texts and the instructions for a new document. Its
 * caption names the document typed in the Make Document dialog. OK and Cancel both just hide it
 * and show that dialog again, so the texts stay in their boxes either way. Clear empties all five
 * texts.
 */
#include "documents/frm_header.h"

#include "documents/frm_format.h"
#include "shell/program.h"
#include "ui/title_banner.h"

namespace documents {

frmHeader::frmHeader(ui::Host& host, shell::Program& program)
    : Form(host, "frmHeader"), program_(program) {
  SetBackColor(ui::kRoseBackground);
  lblFL.SetCaption("First-line upper left");
  lblFR.SetCaption("First-line upper Right");
  lblSL.SetCaption("Second-line upper left");
  lblSR.SetCaption("Second-line upper Right");
  lblInstruction.SetCaption("Instructions");
  txtInstruction.SetMultiLine(true);
  cmdOK.SetCaption("OK");
  cmdClear.SetCaption("Clear");
  cmdCancel.SetCaption("Cancel");

  cmdOK.OnClick([this] { cmdOK_Click(); });
  cmdClear.OnClick([this] { cmdClear_Click(); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });

  AddAlignedRow({&lblFL, &txtFL, &lblFR, &txtFR});
  AddAlignedRow({&lblSL, &txtSL, &lblSR, &txtSR});
  AddRow({&lblInstruction});
  AddRow({&txtInstruction});
  AddRow({&cmdOK, &cmdClear, &cmdCancel});
}

void frmHeader::Form_Load() {
  const std::string name = program_.frmFormat->txtDocName.Text();
  // For example, "Quiz3" gives the caption "Quiz3 Header", and an empty name gives just "Header".
  SetCaption(name.empty() ? "Header" : name + " Header");
}

void frmHeader::cmdOK_Click() {
  Hide();
  program_.frmFormat->Show();
}

void frmHeader::cmdCancel_Click() {
  Hide();
  program_.frmFormat->Show();
}

void frmHeader::cmdClear_Click() {
  // The instructions box is cleared along with the four header texts.
  for (ui::TextBox* text : {&txtFL, &txtFR, &txtSL, &txtSR, &txtInstruction}) text->SetText("");
}

}  // namespace documents
