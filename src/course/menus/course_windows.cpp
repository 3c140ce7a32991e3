/*
 * Gives each window slot a factory that builds its form; the factories capture this and the host
 * by reference, so the CourseWindows and the host must outlive every form they make. The wizard's
 * factory also hands it BuildRoster, and the scaling window gets a callback that unloads its own
 * slot.
 */
#include "course/menus/course_windows.h"

#include "course/exams/scaling/frm_rs_preview.h"
#include "course/menus/frm_roster.h"
#include "course/menus/frm_rs_main.h"
#include "course/menus/frm_setup.h"
#include "course/menus/frm_transfer_exam_data.h"
#include "course/settings/frm_setup_rs_ini.h"
#include "course/settings/roster_build.h"

namespace course {

CourseWindows::CourseWindows(ui::Host& host, ContextSource context, WordSource word)
    : frmRSMain([this, &host] { return std::make_unique<course::frmRSMain>(host, *this); }),
      frmSetup([this, &host] { return std::make_unique<course::frmSetup>(host, *this); }),
      frmRoster([this, &host] { return std::make_unique<course::frmRoster>(host, *this); }),
      frmTransferExamData(
          [this, &host] { return std::make_unique<course::frmTransferExamData>(host, *this); }),
      frmSetupRSini([this, &host] {
        // The wizard gets a course context, not the windows object.
        auto wizard = std::make_unique<course::frmSetupRSini>(host, Context());
        wizard->roster_build = BuildRoster;
        return wizard;
      }),
      frmRSPreview([this, &host] {
        return std::make_unique<course::frmRSPreview>(host, Context(),
                                                      [this] { frmRSPreview.Unload(); });
      }),
      context_(std::move(context)),
      word_(std::move(word)) {}

CourseWindows::~CourseWindows() = default;

}  // namespace course
