/*
 * Passes the control's fields to the installed desktop as a request and takes over what the user
 * chose. An empty answer returns before any field is written, so the filter index and colour
 * survive a Cancel too.
 */
#include "platform/ui/common_dialog.h"

#include <filesystem>

#include "platform/ui/desktop.h"

namespace molva::ui {

namespace {
// mustExist keeps its default of true, so an open dialog refuses names that do not exist.
FileDialogRequest requestOf(const CommonDialog& d) {
    FileDialogRequest r;
    r.title = d.dialogTitle;
    r.filter = d.filter;
    r.filterIndex = d.filterIndex;
    r.fileName = d.fileName;
    r.initialFolder = d.initDir;
    return r;
}
}  // namespace

bool CommonDialog::showOpen() {
    const auto r = desktop().chooseOpenFile(requestOf(*this));
    if (!r) return false;
    fileName = r->fileName;
    filterIndex = r->filterIndex;
    return true;
}

bool CommonDialog::showSave() {
    const auto r = desktop().chooseSaveFile(requestOf(*this));
    if (!r) return false;
    fileName = r->fileName;
    filterIndex = r->filterIndex;
    return true;
}

bool CommonDialog::showColor() {
    const auto c = desktop().chooseColor(color);
    if (!c) return false;
    color = *c;
    return true;
}

std::string CommonDialog::fileTitle() const { return std::filesystem::path(fileName).filename().string(); }

}  // namespace molva::ui
