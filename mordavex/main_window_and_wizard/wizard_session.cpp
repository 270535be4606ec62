#include "mordavex/main_window_and_wizard/wizard_session.h"

#include "platform/text/errors.h"
#include "platform/text/text_file.h"

namespace molva::mordavex {

WizardSession::WizardSession(Transcript& transcript) : transcript_(transcript) {}

WizardSession::~WizardSession() { closeDataFile(); }

void WizardSession::createDataFile(const std::filesystem::path& path) {
    closeDataFile();
    failed_ = false;
    file_ = std::make_unique<text::TextWriter>(path, text::TextWriter::Mode::Truncate);
    path_ = path;
}

bool WizardSession::dataFileOpen() const { return file_ && file_->isOpen(); }

void WizardSession::writeLine(std::string_view line) {
    if (failed_) throw text::FileError("an earlier line of the structure data file failed", path_.string());
    if (!dataFileOpen()) throw text::FileError("the structure data file is not open", path_.string());
    try {
        file_->writeLine(line);
    } catch (...) {
        failed_ = true;
        throw;
    }
}

void WizardSession::finishDataFile() {
    if (!file_) return;
    auto file = std::move(file_);
    file->close();
}

void WizardSession::closeDataFile() noexcept {
    if (!file_) return;
    auto file = std::move(file_);
    try {
        file->close();
    } catch (...) {
        // Abandoned or stopped: the file keeps what reached the disk; nothing more to report.
    }
}

}  // namespace molva::mordavex
