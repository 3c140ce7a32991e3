// The paper of a printed page and the margins around its text, in points (1/72 inch).
#pragma once

namespace office::render {

struct PageGeometry {
  double width = 612;  // US Letter
  double height = 792;
  double margin_left = 90;
  double margin_right = 90;
  double margin_top = 72;
  double margin_bottom = 72;
};

}  // namespace office::render
