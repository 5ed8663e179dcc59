// Contact sheets: every dinosaur in each of its animations and every bus with its extras,
// drawn by the real renderer into pictures to look at and to test. Needs a started headless
// engine whose screen is kSheetWidth x kSheetHeight (software renderer for exact pixels).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace sr {
class Texture;
}

namespace sr::contact {

constexpr int kSheetWidth = 960, kSheetHeight = 1120;
constexpr int kDinoCount = 7, kBusCount = 6;

struct Cell {
  std::string name;  // "chuxian", "bus3", "buses/smoke_1"
  int x = 0, y = 0, w = 0, h = 0;  // screen pixels, from the top-left
};

struct Sheet {
  std::vector<Cell> cells;
  std::vector<float> times;                        // per frame: the fraction of each animation played
  std::vector<std::shared_ptr<Texture>> frames;
};

// Dinosaur `dino` in all its animations, one frame per time (0 = start, 1 = end of each).
// With `saveAs` set, frame k is also written to "<saveAs>_<k>.png".
Sheet DinoSheet(int dino, const std::vector<float>& times, const std::string& saveAs = "");

// Each bus assembled (cabin layer, body, wheels), each paintable silhouette, each icon, the
// horn wave and the smoke puffs; one frame.
Sheet BusSheet(const std::string& saveAs = "");

// Pixels of a cell whose colour differs clearly between two frames, or from the background.
int CellChanged(const Sheet& sheet, size_t cell, size_t frameA, size_t frameB);
int CellDrawn(const Sheet& sheet, size_t cell, size_t frame);
// Pixels of a cell that are (nearly) pure white: an opaque silhouette shows only these and
// its antialiased edge.
int CellWhite(const Sheet& sheet, size_t cell, size_t frame);

// The names of the cells, one a line, for reading a sheet's picture.
std::string Index(const Sheet& sheet);

}  // namespace sr::contact
