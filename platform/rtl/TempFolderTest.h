#pragma once
// Test support: a fresh private folder per test, removed afterwards, and
// environment variables set for the length of a test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Files.h"

namespace rtl::test {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = CreateTempDir({}, "quarv-test-"); }
    void TearDown() override {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
        DeleteTree(dir_);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    // Sets (or, with nullptr, removes) a variable until the test ends.
    void SetEnv(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

    std::string dir_;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace rtl::test
