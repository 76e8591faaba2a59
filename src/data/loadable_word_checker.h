#pragma once

// The forbidden-word list as a datum of the data loader ("WordCheckList").

#include <any>
#include <string>
#include <string_view>

#include "core/word_checker.h"
#include "data/i_loadable_data.h"

namespace qel {

class LoadableWordChecker final : public ILoadableData {
  public:
    explicit LoadableWordChecker(std::string filterFileName) : _checker(std::move(filterFileName)) {}

    std::string_view Name() const override { return _checker.Name(); }
    void Load(const std::any& data) override { _checker.Load(data); }

  private:
    WordChecker _checker;
};

}  // namespace qel
