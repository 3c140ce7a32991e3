// packaging::webCTmaker: the question-set maker. From the question-set master that assembling a
// request's master left in its documents folder, it writes for every question the files
// <question>_<alternates>.doc, .docx and .rtf, each holding that many numbered alternates with
// their own numbers, the correct choice marked with "*" and the "ANSWERS:" block at the end.
#pragma once

#include "generator/question_request.h"
#include "generator/request_context.h"
#include "testbank/test_bank_collection.h"

namespace packaging {

// The alternates a question set may hold: a file's key takes at most 100 answers.
inline constexpr int kMostAlternates = 100;

// Makes the question set of oQRequest, whose master context.sWebCTDocName names in
// oQRequest.NewFilePath(). Reports every failure to the teacher itself and throws only what ends
// the program; context.bWebCTMode is True while it runs and False after every way out. Returns
// whether the question set was made.
bool webCTmaker(generator::RequestContext& context, generator::QuestionRequest& oQRequest,
                const testbank::TestBankCollection& oTestBank);

}  // namespace packaging
