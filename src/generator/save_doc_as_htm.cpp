// The web copy of a version: the document saved as a web page with its answer key made visible;
// the version document itself stays as it is.
#include "generator/answer_key.h"
#include "generator/document_names.h"
#include "generator/question_request.h"
#include "office/word/object_model/word.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace generator {

namespace word = office::word;

void SaveDocAsHtm(RequestContext& context, QuestionRequest& oQRequest) {
  const std::string folder = oQRequest.NewFilePath();
  const std::string name = oQRequest.NewFileName();
  WordInstance app(context);
  word::Document doc = app->Documents().Open(platform::JoinPath(folder, name));
  try {
    if (FindAnswerKey(doc)) {
      word::Selection sel = doc.ActiveWindow().Selection();
      sel.EndKey(word::Unit::kStory, word::Movement::kExtend);
      sel.Font().Hidden(false);
    }
    doc.SaveAs(platform::JoinPath(folder, WebCopyFileName(name)), word::save_format::kHtml);
    oQRequest.NoteOmissions(WebCopyFileName(name), doc.LastSaveOmissions());
  } catch (const office::Error&) {
    office::ResumeNext()([&] { doc.Close(word::SaveOptions::kDoNotSaveChanges); });
    throw;
  }
  doc.Close(word::SaveOptions::kDoNotSaveChanges);
}

}  // namespace generator
