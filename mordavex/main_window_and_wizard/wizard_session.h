#pragma once
// One run of the input wizard, UI-free: the structure data file held open while the step
// windows write into it, the main window's transcript they append to, and whether the user
// abandoned the wizard. The driver and every step window share one session.
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace molva::text {
class TextWriter;
}

namespace molva::mordavex {

// The main window's input transcript as the wizard sees it.
class Transcript {
public:
    virtual ~Transcript() = default;
    // Replaces the whole text.
    virtual void setTranscriptText(std::string_view text) = 0;
    // Old text, CR LF, the line; the caret goes to the end.
    virtual void appendTranscriptLine(std::string_view line) = 0;
};

class WizardSession {
public:
    explicit WizardSession(Transcript& transcript);
    ~WizardSession();
    WizardSession(const WizardSession&) = delete;
    WizardSession& operator=(const WizardSession&) = delete;

    // Starts the data file; a relative name is taken in the current folder. The lines go to a
    // temporary file beside it (TextWriter::Mode::Replace), which takes the name when the file
    // is closed, complete or abandoned as far as it got; after a failed write it never does,
    // and a file of that name stays as it was. SaveError when the folder takes no new file.
    void createDataFile(const std::filesystem::path& path);
    bool dataFileOpen() const;
    const std::filesystem::path& dataFilePath() const { return path_; }
    // One line of the data file (FileError when no file is open). A failed write marks the
    // session failed: the line may be half on the disk, so nothing more may follow it.
    void writeLine(std::string_view line);
    bool failed() const { return failed_; }
    // The failure that marked the session failed (a SaveError), to be told once.
    std::exception_ptr failure() const { return failure_; }
    // Closes after "END"; a failed close throws (SaveError) and marks the session failed.
    void finishDataFile();
    // Closes on every other path, keeping what was written so far under the name; a failure
    // (SaveError) leaves the earlier file of that name as it was.
    void keepDataFile();
    // The same, failures passed over (the program is ending).
    void closeDataFile() noexcept;
    // Drops what was written; a file of that name stays as it was.
    void discardDataFile() noexcept;

    Transcript& transcript() { return transcript_; }

    // Every record window notes its accepted record; the driver checks that each showing of a
    // record window added exactly one, so counts and records never disagree.
    void noteRecordWritten() { ++records_; }
    long long recordsWritten() const { return records_; }
    // The correction flags window notes that it wrote its lines.
    void noteFlagsWritten() { flagsWritten_ = true; }
    bool flagsWritten() const { return flagsWritten_; }

    // "退出" in a step window: the program is ending; the driver stops at once.
    void markAbandoned() { abandoned_ = true; }
    bool abandoned() const { return abandoned_; }

private:
    Transcript& transcript_;
    std::unique_ptr<text::TextWriter> file_;
    std::filesystem::path path_;
    long long records_ = 0;
    bool flagsWritten_ = false;
    bool abandoned_ = false;
    bool failed_ = false;
    std::exception_ptr failure_;
};

}  // namespace molva::mordavex
