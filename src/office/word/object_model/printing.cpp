// Application's printing members.
#include <algorithm>

#include "office/word/object_model/application.h"
#include "office/word/object_model/fields.h"
#include "platform/error.h"

namespace office::word {
namespace {

PrintService& ServiceOf(const ApplicationState& state) {
  if (!state.print_service) throw Error(err::kInvalidCall, "No printer is available.");
  return *state.print_service;
}

}  // namespace

std::string Application::ActivePrinter() const {
  if (!state_->active_printer.empty()) return state_->active_printer;
  return ServiceOf(*state_).DefaultPrinter();
}

void Application::ActivePrinter(const std::string& name) {
  const auto printers = ServiceOf(*state_).Printers();
  if (std::find(printers.begin(), printers.end(), name) == printers.end()) {
    throw Error(err::kInvalidCall, "There is no printer named \"" + name + "\".");
  }
  state_->active_printer = name;
}

void Application::PrintOut(const PrintOutOptions& options) {
  PrintService& service = ServiceOf(*state_);
  if (options.Range != 0 || options.Item != 0 || options.PageType != 0 || !options.Pages.empty()) {
    throw Error(err::kInvalidCall, "Only whole documents can be printed.");
  }
  const office::word::Options& settings_from = state_->options;
  PrintSettings settings;
  settings.hidden_text = settings_from.PrintHiddenText();
  settings.field_codes = settings_from.PrintFieldCodes();
  settings.copies = static_cast<int>(std::max(1L, options.Copies));
  settings.collate = options.Collate;
  settings.output_file = options.OutputFileName;
  const std::string printer = ActivePrinter();
  if (!options.FileName.empty()) {
    const DocumentModel model = LoadDocumentFile(options.FileName, state_->conversion);
    service.Print(model, options.FileName, printer, settings);
    return;
  }
  Document document = ActiveDocument();
  if (settings_from.UpdateFieldsAtPrint()) document.Fields().Update();
  service.Print(document.Data()->model, document.FullName(), printer, settings);
}

void Application::SetPrintService(PrintService* service) {
  state_->print_service = service;
}

}  // namespace office::word
