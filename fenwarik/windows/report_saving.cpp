#include "fenwarik/windows/report_saving.h"

#include <exception>
#include <system_error>

#include "common/document_opener/document_opener.h"
#include "platform/text/save_file.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"

namespace molva::fenwarik {

namespace fs = std::filesystem;

namespace {

// The read-only state of a file chosen for a report is lifted, as far as it can be.
void makeWritable(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
}

}  // namespace

void saveReport(ui::CommonDialog& dialog, const std::function<std::string()>& compose) {
    dialog.dialogTitle.clear();
    dialog.filter = kReportFilter;
    dialog.filterIndex = 2;
    dialog.fileName.clear();
    try {
        if (!dialog.showSave()) return;
    } catch (const std::exception&) {
        return;  // a dialog that cannot be shown is a cancel
    }
    if (dialog.fileName.empty()) return;

    // The name stays as chosen; a relative one means the folder current before the switch below.
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(dialog.fileName), ec);
    if (ec) path = dialog.fileName;

    makeWritable(path);
    ui::enterProgramFolder();
    if (ui::fileExists(path)) {
        const std::string question = "文件 " + path.string() + " 已经存在，是否覆盖?";
        if (ui::msgBox(question, ui::Buttons::YesNo) != ui::Answer::Yes) return;
    }

    if (!ui::saveOrTell(path, [&] { text::saveFileCp936(path, compose()); })) return;
    openReport(path);
}

void openReport(const fs::path& report) {
    ui::doEvents(100);
    try {
        common::OpenDocument(report);
    } catch (const std::exception&) {
        // A start that throws is as if nothing opened it; the opener has told the user.
    }
}

}  // namespace molva::fenwarik
