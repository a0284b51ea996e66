#pragma once

// The whole program in a test: a scratch data folder of its own, no display (the null renderer and
// null audio), and the console lines it wrote. Header-only, since the test binary takes only
// *_test.cpp files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/os.h"

namespace app_test {

// Switches and an environment with the data folder and the source root, and no DISPLAY.
inline Os headless_os(std::vector<std::string> args, const std::string& data) {
    std::map<std::string, std::string> env{{"XDG_DATA_HOME", data}, {"HOME", data}};
    if (const char* root = std::getenv("ZIBO_ROOT")) env["ZIBO_ROOT"] = root;
    return Os(std::move(args), std::move(env));
}

class AppRig : public ::testing::Test {
protected:
    void SetUp() override {
        data = (std::filesystem::temp_directory_path() /
                ("zibo_app_" + std::to_string(::getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                   .string();
        std::filesystem::remove_all(data);
        zlog::set_sink(&AppRig::keep, this);
    }
    void TearDown() override {
        zlog::set_sink(nullptr, nullptr);
        std::filesystem::remove_all(data);
    }
    bool printed(std::string_view prefix) const {
        for (const auto& l : lines) {
            if (l.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
    bool said(std::string_view part) const {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    // A file of the program's own data folder, whole.
    std::string file(const std::string& name) const {
        std::ifstream in(std::filesystem::path(data) / "zibo" / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string data;
    std::vector<std::string> lines;

private:
    static void keep(std::string_view line, void* user) { static_cast<AppRig*>(user)->lines.emplace_back(line); }
};

}  // namespace app_test
