#include "platform/ui/saving.h"

#include "platform/text/save_file.h"
#include "platform/ui/desktop.h"

namespace molva::ui {

std::string saveFailedText(const std::filesystem::path& file, std::string_view reason) {
    return "文件 " + file.string() + " 未能保存：" + std::string(reason);
}

void tellSaveFailed(const std::filesystem::path& file, const std::exception& error) {
    msgBox(saveFailedText(file, text::saveFailureReason(error)), Buttons::Ok, Icon::Exclamation, "提示");
}

bool saveOrTell(const std::filesystem::path& file, const std::function<void()>& save) {
    try {
        save();
        return true;
    } catch (const std::exception& e) {
        tellSaveFailed(file, e);
        return false;
    }
}

}  // namespace molva::ui
