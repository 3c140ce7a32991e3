/*
 * Gives a step its Word application and repaints the progress window between steps, using only
 * what the program hands in through RequestContext.
 */
#include "generator/request_context.h"

#include "platform/error.h"

namespace generator {

// A running instance is used first. Otherwise start_word's result is kept in own_, so a Word
// application started here lives exactly as long as this object.
WordInstance::WordInstance(RequestContext& context)
    : app_(context.word_global ? context.word_global() : nullptr) {
  if (app_) return;
  if (!context.start_word) {
    throw office::Error(office::err::kCannotCreateObject, "ActiveX component can't create object");
  }
  own_ = context.start_word();
  app_ = own_.get();
}

void ReportProgress(RequestContext& context, const std::string& caption,
                    std::optional<double> value) {
  ui::frmPercentage& progress = *context.frmPercentage;
  progress.SetCaption(caption);
  if (value) progress.PBarMakeDoc.SetValue(*value);
  progress.Refresh();
}

}  // namespace generator
