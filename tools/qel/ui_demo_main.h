#pragma once

namespace qel {

// Runs the UI demo on the terminal until the player quits; returns the exit status.
int RunUiDemo();

}  // namespace qel
