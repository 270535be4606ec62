#pragma once
// The name of a parameterised test from its case's `name` field, for INSTANTIATE_TEST_SUITE_P:
// googletest takes letters, digits and '_' only, so every other character becomes '_'.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace molva::testing {

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};

}  // namespace molva::testing
