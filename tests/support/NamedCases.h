#pragma once

#include <gtest/gtest.h>
#include <string>

namespace brimline::testing {

// Names each row of a parameterised table after its `name` member, so a failing row reads
// as what it is about.
struct CaseName {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

} // namespace brimline::testing
