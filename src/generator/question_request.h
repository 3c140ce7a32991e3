// generator::QuestionRequest: one request to make a document. It stores the request's settings
// and owns its question codes; its steps (assembling the master, recalculating versions, answer
// keys, web copies) work on the request handed to them and report failure only through
// ReturnCode.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "generator/placed_question.h"
#include "generator/request_context.h"
#include "office/word/object_model/document.h"
#include "testbank/q_code_list.h"
#include "testbank/test_bank_collection.h"

namespace generator {

class QuestionRequest {
 public:
  // A fresh request: every value 0, False or empty, a new QCode, no code list yet. The context
  // must outlive the request.
  explicit QuestionRequest(RequestContext& context);

  int NumberOfAlternates() const { return number_of_alternates_; }
  void NumberOfAlternates(int n) { number_of_alternates_ = n; }
  bool webCTrequest() const { return web_ct_request_; }
  void webCTrequest(bool on) { web_ct_request_ = on; }
  // "An internet call should set to false because all files and applications always should be
  // open.  A call from Corvane should set to true. "
  bool CloseFiles() const { return close_files_; }
  void CloseFiles(bool on) { close_files_ = on; }
  // "Set True when job is requested by Corvane Document Maker.   Set False when servicing
  // internet requests."
  bool ShowProgress() const { return show_progress_; }
  void ShowProgress(bool on) { show_progress_ = on; }
  // "OK is default; Wrong&Qcode is can't find Qcode"
  const std::string& ReturnCode() const { return return_code_; }
  void ReturnCode(std::string code) { return_code_ = std::move(code); }
  // The request's codes; an empty list is made on the first read and the same list returned on
  // every later one.
  testbank::QCodeList& QCodeList();
  void QCodeList(std::unique_ptr<testbank::QCodeList> list) { q_code_list_ = std::move(list); }
  testbank::QCode& QCode() { return *q_code_; }
  void QCode(std::unique_ptr<testbank::QCode> code) { q_code_ = std::move(code); }
  // "Typically the links in version 1 are broken unless this property  is true, in case links
  // are kept intact."
  bool SaveLinks() const { return save_links_; }
  void SaveLinks(bool on) { save_links_ = on; }
  // "Recalculate and save this number of versions."
  int NumberOfVersions() const { return number_of_versions_; }
  void NumberOfVersions(int n) { number_of_versions_ = n; }
  // "Specifies number of carriage returns (blank lines) following a question."
  int LinesBetweenQuestions() const { return lines_between_questions_; }
  void LinesBetweenQuestions(int n) { lines_between_questions_ = n; }
  // "Path including trailing "/" that specifies where new question file is saved."
  const std::string& NewFilePath() const { return new_file_path_; }
  void NewFilePath(std::string path) { new_file_path_ = std::move(path); }
  // "Questions are copied and saved to the word document with this name.  String includes
  // ".doc"."
  const std::string& NewFileName() const { return new_file_name_; }
  void NewFileName(std::string name) { new_file_name_ = std::move(name); }
  // "Set to False to halt display of message and input boxes to user.  Set to True to enable
  // prompting."
  bool PromptUser() const { return prompt_user_; }
  void PromptUser(bool on) { prompt_user_ = on; }
  // The questions the master holds, in order, as FindAndCopy placed them; empty before it runs.
  const std::vector<PlacedQuestion>& PlacedQuestions() const { return placed_questions_; }
  void PlacedQuestions(std::vector<PlacedQuestion> questions) {
    placed_questions_ = std::move(questions);
  }
  // The document-log lines naming what the files written for the request left out, in the order
  // they were written. They stay with the request: the run adds them to the folder's log only once
  // it has succeeded.
  const std::vector<std::string>& OmissionLines() const { return omission_lines_; }
  // Notes what the file file_name, just written for the request, left out; nothing when nothing.
  void NoteOmissions(const std::string& file_name, const std::vector<std::string>& omitted);

  // The steps. Each works on oQRequest (and the testbank oTestBank), never on this request's own
  // state; none throws an office::Error of its own but as its description says.

  // Saves the web copy of the document NewFilePath/NewFileName. Throws what opening or saving
  // throws; the document stays closed and unchanged.
  void SaveDocAsHtm(QuestionRequest& oQRequest);
  // Writes the hidden answer key into that document.
  void MakeKey(QuestionRequest& oQRequest);
  // Recalculates and saves the versions of the master NewFilePath/NewFileName.
  void RecalcNewDoc(QuestionRequest& oQRequest, testbank::TestBankCollection& oTestBank);
  // Assembles the master document from the codes of QCodeList.
  void FindAndCopy(QuestionRequest& oQRequest, testbank::TestBankCollection& oTestBank);

 private:
  RequestContext& context_;
  int number_of_alternates_ = 0;
  bool web_ct_request_ = false;
  bool close_files_ = false;
  bool show_progress_ = false;
  std::string return_code_;
  std::unique_ptr<testbank::QCodeList> q_code_list_;
  std::unique_ptr<testbank::QCode> q_code_;
  bool save_links_ = false;
  int number_of_versions_ = 0;
  int lines_between_questions_ = 0;
  std::string new_file_path_;
  std::string new_file_name_;
  bool prompt_user_ = false;
  std::vector<PlacedQuestion> placed_questions_;
  std::vector<std::string> omission_lines_;
};

// The steps as procedures of the program's context: what the request's members call.
void FindAndCopy(RequestContext& context, QuestionRequest& oQRequest,
                 const testbank::TestBankCollection& oTestBank);
void RecalcNewDoc(RequestContext& context, QuestionRequest& oQRequest,
                  const testbank::TestBankCollection& oTestBank);
void MakeKey(RequestContext& context, QuestionRequest& oQRequest);
void SaveDocAsHtm(RequestContext& context, QuestionRequest& oQRequest);

// The fixed set-up of a new document made from testbank passages: Word's options, the window's
// view, the page (1 inch margins, portrait) and the Normal style's font (Arial 12).
void SetUpNewDocument(office::word::Application& app, office::word::Document& doc);

}  // namespace generator
