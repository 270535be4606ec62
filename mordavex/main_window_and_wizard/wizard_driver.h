#pragma once
// The input wizard's driver, UI-free: the first window's checks and name rule, then the
// sequence of step windows in file order with the headers, counts, column titles, stage
// header lines and "END" it writes itself. The windows are reached through StepHost, so the
// sequence can be driven by real windows or by a test script.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "mordavex/main_window_and_wizard/wizard_session.h"
#include "mordavex/main_window_and_wizard/wizard_steps.h"

namespace molva::mordavex {

// Shows one step window modally and returns when it has closed.
class StepHost {
public:
    virtual ~StepHost() = default;
    virtual void showStep(StepWindow window) = 0;
};

// The driver cannot go on (a count that cannot be read, a count beyond its table, a window
// that closed without its record, a file that cannot be written). Its window shows the
// driver's one message.
struct WizardStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- first window (wenjian) ----

struct FirstWindowInput {
    std::string fileName;     // as typed
    std::string projectName;  // as typed
    int nodeCount = 2;
};
// File name and project name not empty and free of commas; node count a whole number (half
// to even) from 2 to 32767. InputRefused otherwise.
FirstWindowInput checkFirstWindow(std::string_view fileName, std::string_view projectName,
                                  std::string_view nodeCount);
// A file under the typed name, or the name with ".txt" or ".doc" added, exists (relative
// names in the current folder).
bool dataFileExists(std::string_view typedName);
// Creates the data file under its final name, writes the project header, the node count and
// the node column title, and resets the transcript to the wizard's opening lines.
void startDataFile(WizardSession& session, const std::string& finalName,
                   const FirstWindowInput& input);

// ---- the driver after the first window has closed ----

enum class WizardEnd {
    Completed,  // "END" written, file closed
    Abandoned,  // "退出" in a step window: the program is ending
};
// Model part, stage part and "END". Throws WizardStopped (or a text kit error) when it
// cannot go on; the caller closes the file and deletes the hand-over files.
WizardEnd runWizardSteps(WizardSession& session, StepHost& host, int nodeCount);

// Transcript-only lines (the data file holds other blank runs there).
inline constexpr std::string_view kTranscriptNodeTitle = "节点号  X坐标  Y坐标";
inline constexpr std::string_view kTranscriptElementStageTitle = "单元号   安装工况   拆除工况";
inline constexpr std::string_view kTranscriptMaterialTitle = "材料编号 弹性模量  材料容重  温度线膨胀系数";
inline constexpr std::string_view kTranscriptSectionTitle =
    "截面编号 面积    惯性矩            上翼面积矩       下翼面积矩      对应材料编号";

}  // namespace molva::mordavex
