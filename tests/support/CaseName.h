#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace brimline::testkit {

// Names each row of a parameterised table after its `name` member, so a failing row reads
// as what it is about.
struct CaseName {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

// Prints a row as its name, so that test lists show "name" instead of the row's bytes.
// Bring it into the table's namespace with `using testkit::PrintTo;`.
template <typename Row>
requires requires(const Row& row) {
    row.name;
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

} // namespace brimline::testkit
