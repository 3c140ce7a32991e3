/*
 * Carries out the substring substitution over the title's testbank documents in order. Each
 * document is opened with fast save off and field codes shown, and a document without fields is
 * closed unsaved. The first document with a LINK field is where AskSubstitution puts its
 * questions. Once a Substitution is held, ReplaceInLinkCodes applies it, with case counting, to
 * that document and to every later document with fields; each of them is then saved while a
 * progress bar advances. If the teacher leaves the questions, kBackToMaintenance is returned, and
 * every document opened so far has been closed unsaved.
 */
#include "maintenance/link_substitution.h"

#include <optional>
#include <string>

#include "maintenance/link_fields.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/range.h"
#include "platform/paths.h"
#include "shell/program.h"

namespace maintenance {
namespace word = office::word;
namespace {

// Title of the boxes that say the run changed nothing.
constexpr char kNothingHappened[] = "Nothing happened...";

// The text with every occurrence of `from` replaced by `to`, exactly and with letter case counting.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes past the inserted text, so a `to` that contains `from` is not replaced
  // again. For example, "a" to "aa" on "aba" gives "aabaa".
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// What the teacher asked for on the first document with a LINK field.
struct Substitution {
  // Not empty once AskSubstitution returns it, which also keeps ReplaceAll from searching for an
  // empty string.
  std::string from;
  // Not empty and different from `from` once returned.
  std::string to;
};

// Closes the document unchanged and says that nothing was changed.
void LeaveUnchanged(shell::Program& program, word::Document& doc) {
  // Used for each Cancel, so the document is always closed before the procedure returns nullopt.
  doc.Close(word::SaveOptions::kDoNotSaveChanges);
  ui::MsgBox(program.host, "No changes were made.", ui::vbOKOnly, kNothingHappened);
}

// The questions put on the first document with a LINK field; nullopt when the teacher leaves the
// procedure (Cancel at either substring, or at the last question), the document then closed
// unchanged.
std::optional<Substitution> AskSubstitution(shell::Program& program, word::Document& doc,
                                            const std::string& link) {
  Substitution s;
  // The loop repeats only while `from` is empty, so either a substring the teacher accepts ends
  // it, or Cancel returns from inside it.
  while (s.from.empty()) {
    s.from = ui::InputBox(program.host,
                          "This is the first link in the first document:\r\n\r\n" + link +
                              "\r\n\r\nEnter the substring from above that you wish to modify.",
                          "Change from this");
    if (s.from.empty()) {
      LeaveUnchanged(program, doc);
      return std::nullopt;
    }
    // The substring is in the first link, so `continue` rechecks the loop condition, and the loop
    // ends.
    if (link.find(s.from) != std::string::npos) continue;
    const auto answer = ui::MsgBox(
        program.host,
        "This is the first link in the first document:\r\n\r\n" + link +
            "\r\n\r\nThe substring that you wish to modify,  \" " + s.from +
            " \"  is not in the original first link.  This means that the first link would not "
            "be changed.  Perhaps, however, your intention is to modify appearances of that "
            "substring in subsequent links.\r\n\r\n"
            "Click OK to modify the substring you specified.\r\n"
            "Click CANCEL to retry and specify another substring",
        ui::vbOKCancel, "Did you make a typo...");
    // OK keeps a substring that is absent from the first link; Cancel clears it, so the teacher is
    // asked again.
    if (answer != ui::vbOK) s.from.clear();
  }
  s.to = ui::InputBox(program.host,
                      "This is the original link:\r\n" + link +
                          "\r\n\r\nand here is the substring you wish to modify:\r\n" + s.from +
                          "\r\n\r\nEnter the substring that replaces the above.",
                      "Change to this");
  if (s.to.empty()) {
    LeaveUnchanged(program, doc);
    return std::nullopt;
  }
  // An identical replacement also closes the document unchanged, but with its own message instead
  // of "No changes were made."
  if (s.to == s.from) {
    doc.Close(word::SaveOptions::kDoNotSaveChanges);
    ui::MsgBox(program.host,
               "The substring you wish to modify is the same as its replacement.\r\n\r\nTry again!",
               ui::vbOKOnly, kNothingHappened);
    return std::nullopt;
  }
  // The preview uses the exact, case-counting ReplaceAll on the first link's code, while the
  // documents themselves are edited through Word's Find and Replace with match_case true.
  const auto sure = ui::MsgBox(
      program.host,
      "The original link is\r\n" + link + "\r\n\r\nwhereas the desired link is\r\n" +
          ReplaceAll(link, s.from, s.to) + "\r\n\r\nThat is, \" " + s.to + " \" replaces  \" " +
          s.from + " \" . \r\nClick OK to make the replacement in all testbank documents.",
      ui::vbOKCancel, "Are you sure about this?");
  if (sure != ui::vbOK) {
    LeaveUnchanged(program, doc);
    return std::nullopt;
  }
  return s;
}

}  // namespace

LinkRunEnd SubstituteLinkSubstring(shell::Program& program) {
  word::Application& wd = program.WordApp();
  const long count = program.oTestBank.Count();
  std::optional<Substitution> substitution;
  for (long i = 1; i <= count; ++i) {
    const std::string file = program.oTestBank.Item(i).WordFileName;
    word::Document doc = wd.Documents().Open(platform::JoinPath(program.sTestBankDir, file));
    // Both view options are set again on every document that is opened.
    wd.Options().AllowFastSave(false);
    wd.ActiveWindow().View().ShowFieldCodes(true);
    const long fields = doc.Fields().Count();
    if (fields == 0) {
      doc.Close(word::SaveOptions::kDoNotSaveChanges);
      continue;
    }
    // The questions are asked only until a substitution is held; after that, each document goes
    // straight to the replacement.
    if (!substitution) {
      // The questions show the first link; a document before the first one with a LINK field
      // is closed unchanged.
      const auto link = FirstLink(doc);
      // A document with fields but no LINK field is passed over unchanged, and the questions wait
      // for a later document.
      if (!link) {
        doc.Close(word::SaveOptions::kDoNotSaveChanges);
        continue;
      }
      substitution = AskSubstitution(program, doc, link->Code().Text());
      if (!substitution) return LinkRunEnd::kBackToMaintenance;
    }
    ReplaceInLinkCodes(doc, substitution->from, substitution->to, true);
    ui::frmPercentage& progress = *program.frmPercentage;
    // `fields` counts every field in the document, not only LINK fields.
    progress.SetCaption("Patience! Processing " + std::to_string(fields) + " links in document " +
                        std::to_string(i) + " of " + std::to_string(count) + ": " + file);
    progress.Show();
    // The bar runs up to 90 in even steps: document 3 of 10 sets 27, and the last document sets
    // 90.
    progress.PBarMakeDoc.SetValue(static_cast<double>(i) * 90 / count);
    progress.Refresh();
    doc.Save();
    // The view options are restored only while the last document is open.
    if (i == count) {
      wd.ActiveWindow().View().ShowFieldCodes(false);
      wd.Options().AllowFastSave(true);
    }
    // The document was saved just above, so closing with kDoNotSaveChanges discards nothing.
    doc.Close(word::SaveOptions::kDoNotSaveChanges);
  }
  return LinkRunEnd::kDone;
}

}  // namespace maintenance
