#pragma once
// A fresh folder of the test's own made current, with "bin" inside it as the program folder; both
// undone afterwards.
#include <filesystem>
#include <random>
#include <string>

#include "platform/ui/programs.h"

namespace molva::testing {

class WorkFolder {
public:
    WorkFolder() : previous_(std::filesystem::current_path()) {
        path_ = previous_ / ("work_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path_ / "bin");
        std::filesystem::current_path(path_);
        ui::setProgramFolder(bin());
    }
    ~WorkFolder() {
        ui::setProgramFolder(std::nullopt);
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path bin() const { return path_ / "bin"; }

private:
    std::filesystem::path previous_, path_;
};

}  // namespace molva::testing
