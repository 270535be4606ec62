#pragma once
// What both 保存 buttons of fenwarik do once clicked: the save dialog, the overwrite question,
// the report written whole or not at all, and the report opened for reading.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/ui/common_dialog.h"

namespace molva::fenwarik {

inline constexpr const char* kReportFilter = "TXT Files(*.txt)|*.txt|DOC Files(*.doc)|*.doc";

// The save dialog (DOC entry preselected, no name proposed; Cancel ends it all), the chosen
// file made writable, the program folder made current, "文件 <path> 已经存在，是否覆盖?" for an
// existing file, then the text from `compose` saved under the chosen name exactly
// (ui::saveOrTell), and the file opened with openReport. A failed save is told and nothing is
// opened.
void saveReport(ui::CommonDialog& dialog, const std::function<std::string()>& compose);

// Opens a report for reading after a pause of 100 passes, as common::OpenDocument does: in
// "WORDPAD.EXE" of the program folder when it is there (the full path its one argument), else
// with the desktop's plain-text application, or the user is told what to install.
void openReport(const std::filesystem::path& report);

}  // namespace molva::fenwarik
