#pragma once
// The one error of a staged run: the run window shows runMessage() and stops; where() tells
// which record or equation caused it (for the log and the tests).
#include <stdexcept>
#include <string>
#include <string_view>

namespace molva::mordavex {

class RunDataError : public std::runtime_error {
public:
    static constexpr std::string_view runMessage() { return "文件不存在或数据文件存在错误，请运行*编辑文件*。"; }

    explicit RunDataError(std::string where_)
        : std::runtime_error(std::string(runMessage()) + "（" + where_ + "）"), where_(std::move(where_)) {}
    const std::string& where() const { return where_; }

private:
    std::string where_;
};

}  // namespace molva::mordavex
