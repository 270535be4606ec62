/*
 * Gives a test a randomly named working folder for the object's lifetime, so relative file names
 * land there; the destructor goes back to the old folder and deletes this one with its contents.
 */
#pragma once
// A fresh folder made current for one test, with the previous current folder restored after.
#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::current_path() / ("work_" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The folder is left before it is removed, since some platforms refuse to delete a current
        // folder. The error code keeps a failure from throwing out of the destructor.
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Names of the "Tempmolva_" files in the folder, sorted.
    std::vector<std::string> handOverFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            const std::string name = e.path().filename().string();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (name.rfind("Tempmolva_", 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};
