#pragma once
// The wizard's hand-over files: small CP936 text files with fixed names in the current folder
// through which the driver and its step windows pass record indexes, stage labels, defaults
// and counts. UI-free.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace molva::mordavex::handover {

// Record index (model part) or stage number (stage part).
inline constexpr std::string_view kIndex = "Tempmolva_temptruss";
// Stage label for the stage count windows.
inline constexpr std::string_view kStageLabel = "Tempmolva_tempstart";

// Defaults files.
inline constexpr std::string_view kNodeDefaults = "Tempmolva_tempforxy";
inline constexpr std::string_view kElementDefaults = "Tempmolva_tempforele";
inline constexpr std::string_view kElementStageDefaults = "Tempmolva_tempinstal";
inline constexpr std::string_view kSupportDefaults = "Tempmolva_tempsup1";
inline constexpr std::string_view kSupportStageDefaults = "Tempmolva_tempsup2";
inline constexpr std::string_view kMaterialDefaults = "Tempmolva_tempe1";
inline constexpr std::string_view kSectionDefaults = "Tempmolva_tempsec1";
inline constexpr std::string_view kNodalLoadDefaults = "Tempmolva_tempjie";
inline constexpr std::string_view kMemberPointLoadDefaults = "Tempmolva_tempdan1";
inline constexpr std::string_view kDistributedLoadDefaults = "Tempmolva_tempjun1";
inline constexpr std::string_view kForcedDisplacementDefaults = "Tempmolva_tempweiyi";
inline constexpr std::string_view kCableTensionDefaults = "Tempmolva_templan1";
inline constexpr std::string_view kTemperatureDefaults = "Tempmolva_tempwen1";

// Count files.
inline constexpr std::string_view kElementCount = "Tempmolva_tempelement1";
inline constexpr std::string_view kSupportCount = "Tempmolva_tempsupport";
inline constexpr std::string_view kCableCount = "Tempmolva_templan";  // also the cable tension count
inline constexpr std::string_view kMaterialCount = "Tempmolva_tempe";
inline constexpr std::string_view kSectionCount = "Tempmolva_tempsection";
inline constexpr std::string_view kStageCount = "Tempmolva_tempstep";
inline constexpr std::string_view kStageStart = "Tempmolva_tempjiedian";
inline constexpr std::string_view kMemberPointLoadCount = "Tempmolva_tempdan";
inline constexpr std::string_view kDistributedLoadCount = "Tempmolva_tempjun";
inline constexpr std::string_view kForcedDisplacementCount = "Tempmolva_tempwei";
inline constexpr std::string_view kCableTensionCount = "Tempmolva_templan";
inline constexpr std::string_view kTemperatureCount = "Tempmolva_tempwen";

// Every file above, for the clean-up when the wizard ends.
const std::vector<std::string_view>& allWizardFiles();

// The file in the current folder.
std::filesystem::path pathOf(std::string_view name);

// Replaces the file with the given lines, each ended by CR LF (text kit errors on failure).
void writeLines(std::string_view name, const std::vector<std::string>& lines);
// The file's lines (line ends removed); text kit errors when it cannot be read.
std::vector<std::string> readLines(std::string_view name);
// Every item of the file as text (items end at a comma or a line end; quoted text whole).
std::vector<std::string> readItems(std::string_view name);
// Every item of the file as a number (a number also ends at a blank).
std::vector<double> readNumbers(std::string_view name);
// Deleting a file that is not there is no error; other failures are passed over.
void remove(std::string_view name) noexcept;
void removeAll() noexcept;

}  // namespace molva::mordavex::handover
