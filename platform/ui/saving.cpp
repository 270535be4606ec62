/*
 * Runs a save and turns its exception into one message box, and warns when a result set is still
 * being written. saveOrTell catches the exception, tellSaveFailed shows it and saveFailedText
 * words the line with file and reason.
 */
#include "platform/ui/saving.h"

#include "platform/text/result_folder_lock.h"
#include "platform/text/save_file.h"

namespace molva::ui {

std::string saveFailedText(const std::filesystem::path& file, std::string_view reason) {
    return "文件 " + file.string() + " 未能保存：" + std::string(reason);
}

void tellSaveFailed(const std::filesystem::path& file, const std::exception& error, SaveFailureWords words) {
    std::string text = saveFailedText(file, text::saveFailureReason(error));
    if (!words.lead.empty()) text = std::string(words.lead) + "\r\n" + text;
    msgBox(text, Buttons::Ok, words.icon, "提示");
}

// Only exceptions derived from std::exception become a message and false; anything else passes on
// to the caller.
bool saveOrTell(const std::filesystem::path& file, const std::function<void()>& save, SaveFailureWords words) {
    try {
        save();
        return true;
    } catch (const std::exception& e) {
        tellSaveFailed(file, e, words);
        return false;
    }
}

bool calculationUnderWay(const std::filesystem::path& folder, std::string_view set) {
    if (!text::resultFolderBusy(folder, set)) return false;
    msgBox(kCalculationUnderWayText, Buttons::Ok, Icon::Exclamation, "提示");
    return true;
}

}  // namespace molva::ui
