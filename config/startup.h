// Start-up of the configuration program, in its order, then the main menu.
#pragma once

namespace config {

// The whole run of VIQCFG: graphics start-up (with its three refusals), the palette,
// the full-screen panel, the settings bytes and patch points, the menu loop.
void Main();

}  // namespace config
