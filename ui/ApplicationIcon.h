// The program's own icon, an apricot, for its windows and boxes.
#pragma once

// SetApplicationIcon()
// Makes the icon compiled into the program (48 and 256 pixels) the icon of
// every window it opens. Call after Application->Initialize().
void SetApplicationIcon();
