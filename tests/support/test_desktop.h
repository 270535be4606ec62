#pragma once
// A desktop of the test's own, for the life of the object: the XDG folders of a fresh folder as
// the only ones the desktop's tools (xdg-mime) and Qt look at, with one application per MIME type
// given that records the arguments it was started with. The environment is put back afterwards.
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace molva::testing {

class TestDesktop {
public:
    // Types mapped to application names: {"text/plain", "molva-test-editor"}.
    TestDesktop(const std::filesystem::path& folder, const std::map<std::string, std::string>& applications)
        : root_(folder) {
        namespace fs = std::filesystem;
        fs::remove_all(root_);
        const fs::path apps = root_ / "share" / "applications";
        fs::create_directories(apps);
        for (const char* d : {"home", "config", "xdg"}) fs::create_directories(root_ / d);
        std::ofstream defaults(apps / "mimeapps.list");
        defaults << "[Default Applications]\n";
        for (const auto& [type, name] : applications) {
            const fs::path script = root_ / (name + ".sh");
            std::ofstream(script) << "#!/bin/sh\n"
                                     "out=\"" << record(name).string() << "\"\n"
                                     "printf '%s\\0' \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n";
            fs::permissions(script, fs::perms::owner_all);
            std::ofstream(apps / (name + ".desktop")) << "[Desktop Entry]\nType=Application\nName=" << name
                                                      << "\nExec=\"" << script.string() << "\" --open %f\nMimeType="
                                                      << type << ";\n";
            defaults << type << "=" << name << ".desktop\n";
        }
        set("XDG_DATA_DIRS", (root_ / "share").string());
        set("XDG_DATA_HOME", (root_ / "home" / "share").string());
        set("XDG_CONFIG_HOME", (root_ / "config").string());
        set("XDG_CONFIG_DIRS", (root_ / "xdg").string());
        set("HOME", (root_ / "home").string());
        for (const char* v : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                              "MATE_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX"})
            set(v, std::nullopt);
    }
    ~TestDesktop() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    // The arguments the application was started with, once it has written them (empty when it
    // has not within the time given).
    std::vector<std::string> argumentsOf(const std::string& name,
                                         std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        const auto out = record(name);
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(out, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::vector<std::string> args;
        const std::string s = ss.str();
        for (std::size_t start = 0, end; (end = s.find('\0', start)) != std::string::npos; start = end + 1)
            args.push_back(s.substr(start, end - start));
        return args;
    }

private:
    std::filesystem::path record(const std::string& name) const { return root_ / (name + ".args"); }
    void set(const char* name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::filesystem::path root_;
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace molva::testing
