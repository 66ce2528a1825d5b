#pragma once
// Names each case of a parameterised test after its row's name, as in
// INSTANTIATE_TEST_SUITE_P(Rows, Test, ::testing::Values(...), testing_support::CaseName()).

#include <string>

namespace testing_support {

struct CaseName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace testing_support
