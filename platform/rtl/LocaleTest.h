#pragma once
// Test support: a part of a test run in a given C library locale, the locale
// before it given back afterwards; and the text of a thing made in the "C"
// locale and in the users' one, for tests that compare the two.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>
#include <utility>

namespace rtl::test {

class TLocale {
public:
    explicit TLocale(const char* nome) {
        const char* atual = std::setlocale(LC_ALL, nullptr);
        antes_ = atual ? atual : "C";
        ok_ = std::setlocale(LC_ALL, nome) != nullptr;
    }
    ~TLocale() { std::setlocale(LC_ALL, antes_.c_str()); }
    TLocale(const TLocale&) = delete;
    TLocale& operator=(const TLocale&) = delete;
    bool Ok() const { return ok_; }

private:
    std::string antes_;
    bool ok_ = false;
};

// The users' locale, which the test wrapper provides.
inline constexpr const char* kLocaleUsuarios = "pt_BR.UTF-8";

// What fazer gives under "C.UTF-8" and under the users' locale, in that
// order; fails the test when either locale is missing or when the users'
// locale does not write "," as the decimal point.
inline std::pair<std::string, std::string> NosDoisLocales(const std::function<std::string()>& fazer) {
    std::pair<std::string, std::string> r;
    {
        TLocale c("C.UTF-8");
        EXPECT_TRUE(c.Ok()) << "locale C.UTF-8";
        r.first = fazer();
    }
    {
        TLocale br(kLocaleUsuarios);
        EXPECT_TRUE(br.Ok()) << "locale " << kLocaleUsuarios << " (os testes rodam por cmake/pastas-teste.sh)";
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
        r.second = fazer();
    }
    return r;
}

}  // namespace rtl::test
