#pragma once

// The battle of `qel --ui-demo`: a knight against a swamp troll, built from demo rows of its own, fought
// on the battle screen through the fight road, until the run loop reaches battles through scripts.

#include <functional>
#include <string>

namespace qel {

// Opens the battle; onEnd gets the outcome's text when it is over. A second call while one is fought
// does nothing.
void OpenBattleDemo(std::function<void(const std::string& outcome)> onEnd);

}  // namespace qel
