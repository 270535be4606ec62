#pragma once
// Shared fixtures of the pile calculation tests: the sample pile group, file helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "borlund/pile_calculation/pile_data_file.h"

namespace borlund_test {

namespace fs = std::filesystem;
using namespace molva::borlund;

inline fs::path dataDir() { return fs::path(MOLVA_TEST_DATA_DIR); }

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder under the test's working folder.
inline fs::path freshFolder(const std::string& name) {
    const fs::path dir = fs::current_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The values of the sample listing of the data file format.
inline PileDataFile samplePileData() {
    PileDataFile f;
    GeneralData& g = f.general;
    g.dataFileName = "piletest.txt";
    g.standard = "G";
    g.pileKind = "C";
    g.seismicFlag = "D";
    g.D = 1.2;
    g.E = 28.5;
    g.m = 10000;
    g.M0 = 10000;
    g.C0 = 300000;
    g.b0 = 1.98;
    g.xi = 0.5;
    g.hn = 2;
    g.B1 = 6.5;
    g.N = 12000;
    g.M = -3500;
    g.H = 600;
    g.pierHeight = 8;
    f.pileTypes = {{-2.5, -0.125, 3, 25, 1.5, 0.6, 0, "G"}, {2.5, 0.125, 3, 25, 1.5, 0.6, 0, "G"}};
    SeismicData& s = f.seismic;
    s.Wl = 4200;
    s.Wr = 4200;
    s.Wo = 800;
    s.hl = 1.2;
    s.hr = 1.2;
    s.ho = 2;
    s.hs = 0;
    s.Ip = 2.5;
    s.Ic = 60;
    s.Hp = 9.5;
    s.Hc = 2;
    s.Ep = 30;
    s.intensity = 8;
    s.soilClass = 2;
    s.Cz = 0.3;
    s.massPoints = {{1500, 8}, {900, 4}};
    return f;
}

// Lines of a CP936 file written by the programs, decoded, split at CR LF (no final empty).
std::vector<std::string> fileLines(const fs::path& path);

}  // namespace borlund_test
