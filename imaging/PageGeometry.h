// Where the page the read saw lies on the page in the file: the read may
// see it scaled down (--fit) and turned straight (--deskew), and every
// output gives boxes in the file's own pixels.
#pragma once

#include "core/PageBox.h"
#include "core/Workspace.h"

struct PageGeometry {
  int OriginalWidth = 0;
  int OriginalHeight = 0;
  double Scale = 1.0;         // read pixels per original pixel (<= 1)
  double TurnedDegrees = 0.0; // the read page is the scaled page turned by this, clockwise, about its centre
  int ReadWidth = 0;
  int ReadHeight = 0;

  bool Identity() const { return Scale == 1.0 && TurnedDegrees == 0.0; }
};

// ToOriginalBox(geometry, box)
// The smallest box of original pixels that holds box (inclusive bounds in
// the read page) turned back and scaled up, clipped to the original page;
// OrderKey kept. The same box when the geometry is the identity.
// Example: Scale 0.5, no turn: (10,20)-(11,21) -> (20,40)-(23,43).
PageBox ToOriginalBox(const PageGeometry& geometry, const PageBox& box);
ComponentBox ToOriginalBox(const PageGeometry& geometry, const ComponentBox& box);
