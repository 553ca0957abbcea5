#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a parameterised test after the name in its table row.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& test) const
    {
        return test.param.name;
    }
};
