/*
 * These are QuestionRequest's out-of-line members: the code list made on first read, the gathering
 * of omission log lines, and the four steps. Each step passes this request's stored context to the
 * free procedure of the same name, together with the request it was given. A step uses this object
 * only for its context, so oQRequest may be this request or another one.
 */
#include "generator/question_request.h"

#include "generator/document_log.h"

namespace generator {

QuestionRequest::QuestionRequest(RequestContext& context)
    : context_(context), q_code_(std::make_unique<testbank::QCode>()) {}

testbank::QCodeList& QuestionRequest::QCodeList() {
  if (!q_code_list_) q_code_list_ = std::make_unique<testbank::QCodeList>();
  return *q_code_list_;
}

void QuestionRequest::NoteOmissions(const std::string& file_name,
                                    const std::vector<std::string>& omitted) {
  const std::vector<std::string> lines = OmissionLogLines(file_name, omitted);
  // Lines are appended, so each call's lines follow those noted by earlier calls.
  omission_lines_.insert(omission_lines_.end(), lines.begin(), lines.end());
}

void QuestionRequest::SaveDocAsHtm(QuestionRequest& oQRequest) {
  generator::SaveDocAsHtm(context_, oQRequest);
}

void QuestionRequest::MakeKey(QuestionRequest& oQRequest) {
  generator::MakeKey(context_, oQRequest);
}

void QuestionRequest::RecalcNewDoc(QuestionRequest& oQRequest,
                                   testbank::TestBankCollection& oTestBank) {
  generator::RecalcNewDoc(context_, oQRequest, oTestBank);
}

void QuestionRequest::FindAndCopy(QuestionRequest& oQRequest,
                                  testbank::TestBankCollection& oTestBank) {
  generator::FindAndCopy(context_, oQRequest, oTestBank);
}

}  // namespace generator
