/*
 * Guards the structure data file through one run: createDataFile opens a writer, writeLine feeds
 * it, and finishing, keeping, closing or discarding lets go of it. The first write error latches
 * the failed state, after which further lines are refused until a new file is created.
 */
#include "mordavex/main_window_and_wizard/wizard_session.h"

#include "platform/text/errors.h"
#include "platform/text/text_file.h"

namespace molva::mordavex {

WizardSession::WizardSession(Transcript& transcript) : transcript_(transcript) {}

WizardSession::~WizardSession() { closeDataFile(); }

void WizardSession::createDataFile(const std::filesystem::path& path) {
    closeDataFile();
    failed_ = false;
    failure_ = nullptr;
    path_ = path;
    file_ = std::make_unique<text::TextWriter>(path, text::TextWriter::Mode::Replace);
}

bool WizardSession::dataFileOpen() const { return file_ && file_->isOpen(); }

void WizardSession::writeLine(std::string_view line) {
    if (failed_) throw text::FileError("结构数据文件 " + path_.string() + " 的前一行未能写入。", path_.string());
    if (!dataFileOpen()) throw text::FileError("结构数据文件 " + path_.string() + " 未打开。", path_.string());
    try {
        file_->writeLine(line);
    } catch (...) {
        failed_ = true;
        // Keeps the original exception, since later writeLine calls throw a different error before
        // they get here.
        failure_ = std::current_exception();
        throw;
    }
}

void WizardSession::finishDataFile() {
    if (!file_) return;
    // Taken out of the member first, so even when close throws the session holds no writer and a
    // second call does nothing.
    auto file = std::move(file_);
    try {
        file->close();
    } catch (...) {
        failed_ = true;
        failure_ = std::current_exception();
        throw;
    }
}

void WizardSession::keepDataFile() {
    if (!file_) return;
    auto file = std::move(file_);
    file->close();
}

void WizardSession::discardDataFile() noexcept { file_.reset(); }

void WizardSession::closeDataFile() noexcept {
    try {
        keepDataFile();
    } catch (...) {
        // The earlier file of that name stays as it was.
    }
}

}  // namespace molva::mordavex
