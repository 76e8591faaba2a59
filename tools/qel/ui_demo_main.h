#pragma once

namespace qel {

// Runs the UI demo on the terminal until the player quits; returns the exit status.
int RunUiDemo();
// Plays one stage event on the terminal until the player quits.
int RunEventDemo();

}  // namespace qel
