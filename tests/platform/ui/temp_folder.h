/*
 * Gives a test a uniquely named folder under the system's temporary directory for as long as the
 * object lives. The constructor creates it, file() and folder() add to it through the stored path,
 * and the destructor deletes the whole tree.
 */
#pragma once
// A fresh folder for one test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "molva_ui_XXXXXX").string();
        path_ = std::filesystem::path(mkdtemp(tmpl.data()));
    }
    ~TempFolder() {
        std::error_code ec;
        // This form reports a failed deletion in ec instead of throwing, because an exception
        // leaving a destructor would end the program.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    std::filesystem::path file(const std::string& name, const std::string& content = "x") const {
        const auto p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    std::filesystem::path folder(const std::string& name) const {
        const auto p = path_ / name;
        std::filesystem::create_directories(p);
        return p;
    }

private:
    std::filesystem::path path_;
};
