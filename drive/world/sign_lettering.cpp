/*
 * Builds a sign as one mesh: a slab whose length follows from the name, then a thin raised box for
 * each horizontal run of set pixels, on both faces. Slab and lettering take their length from the
 * same column count, so changing the letter pitch in one place and not the other would push the
 * name off centre.
 */
#include "drive/world/sign_lettering.h"

#include <array>
#include <cctype>

#include "drive/world/mesh_merge.h"

namespace dm::World {
namespace {

constexpr int Rows = 7, Columns = 5;
constexpr float Margin = 3.0f;  // pixels of board round the name

// Each letter: seven rows of five pixels, the top row first.
constexpr std::array<std::array<const char*, Rows>, 26> Alphabet{{
    {"01110", "10001", "10001", "11111", "10001", "10001", "10001"},  // A
    {"11110", "10001", "10001", "11110", "10001", "10001", "11110"},  // B
    {"01110", "10001", "10000", "10000", "10000", "10001", "01110"},  // C
    {"11110", "10001", "10001", "10001", "10001", "10001", "11110"},  // D
    {"11111", "10000", "10000", "11110", "10000", "10000", "11111"},  // E
    {"11111", "10000", "10000", "11110", "10000", "10000", "10000"},  // F
    {"01110", "10001", "10000", "10111", "10001", "10001", "01111"},  // G
    {"10001", "10001", "10001", "11111", "10001", "10001", "10001"},  // H
    {"01110", "00100", "00100", "00100", "00100", "00100", "01110"},  // I
    {"00111", "00010", "00010", "00010", "00010", "10010", "01100"},  // J
    {"10001", "10010", "10100", "11000", "10100", "10010", "10001"},  // K
    {"10000", "10000", "10000", "10000", "10000", "10000", "11111"},  // L
    {"10001", "11011", "10101", "10101", "10001", "10001", "10001"},  // M
    {"10001", "10001", "11001", "10101", "10011", "10001", "10001"},  // N
    {"01110", "10001", "10001", "10001", "10001", "10001", "01110"},  // O
    {"11110", "10001", "10001", "11110", "10000", "10000", "10000"},  // P
    {"01110", "10001", "10001", "10001", "10101", "10010", "01101"},  // Q
    {"11110", "10001", "10001", "11110", "10100", "10010", "10001"},  // R
    {"01111", "10000", "10000", "01110", "00001", "00001", "11110"},  // S
    {"11111", "00100", "00100", "00100", "00100", "00100", "00100"},  // T
    {"10001", "10001", "10001", "10001", "10001", "10001", "01110"},  // U
    {"10001", "10001", "10001", "10001", "10001", "01010", "00100"},  // V
    {"10001", "10001", "10001", "10101", "10101", "10101", "01010"},  // W
    {"10001", "10001", "01010", "00100", "01010", "10001", "10001"},  // X
    {"10001", "10001", "01010", "00100", "00100", "00100", "00100"},  // Y
    {"11111", "00001", "00010", "00100", "01000", "10000", "11111"},  // Z
}};

// Each letter takes five columns and a one-column gap, with no gap after the last: three letters
// give 3 * 6 - 1 = 17.
float TextColumns(std::string_view name) { return float(name.size()) * float(Columns + 1) - 1.0f; }

}  // namespace

// Three letters at 0.05 m a pixel make (17 + 6) * 0.05 = 1.15 m.
float SignBoardLength(std::string_view name, float pixel) { return (TextColumns(name) + 2.0f * Margin) * pixel; }

MeshPtr SignBoard(std::string_view name, glm::vec4 board, glm::vec4 letters, float pixel) {
  const float length = SignBoardLength(name, pixel), height = (float(Rows) + 2.0f * Margin) * pixel;
  const float thickness = 0.06f, relief = 0.012f;
  const MeshPtr cube = Meshes::Box(glm::vec3(1.0f));
  const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
  MeshMerger merger;
  // Centred at half its length so the board spans z = 0 to `length`, the range the letters are
  // placed in; in y it is centred on 0.
  merger.Add(*cube, {0.0f, 0.0f, 0.5f * length}, none, {thickness, height, length}, board);
  // Face +x reads along +z, face -x along -z (each seen from its own side).
  for (float face : {1.0f, -1.0f})
    for (std::size_t i = 0; i < name.size(); ++i) {
      // The cast matters because toupper is undefined for negative char values other than EOF.
      const char c = char(std::toupper(static_cast<unsigned char>(name[i])));
      // The letter offset comes from `i`, so a skipped character still takes up its full width.
      if (c < 'A' || c > 'Z') continue;
      const auto& glyph = Alphabet[std::size_t(c - 'A')];
      for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns;) {
          if (glyph[std::size_t(row)][column] != '1') {
            ++column;
            continue;
          }
          // A run becomes one box: "11110" needs a single box four pixels long, "10001" needs two.
          int end = column;
          while (end < Columns && glyph[std::size_t(row)][end] == '1') ++end;
          // Pixels from the reading start of the board, then mirrored for the back face.
          const float from = (Margin + float(i) * float(Columns + 1) + float(column)) * pixel;
          const float run = float(end - column) * pixel;
          const float centre = from + 0.5f * run;
          // On a 1.15 m board, a run centred at 0.275 from the reading start lands at z = 0.875 on
          // the back.
          const float z = face > 0.0f ? centre : length - centre;
          // Row 0 sits three pixels above the middle, row 3 on it and row 6 three below.
          const float y = (0.5f * float(Rows) - float(row) - 0.5f) * pixel;
          // The centre lies 0.03 + 0.006 m out, so the box's inner side meets the board's face and
          // the letter stands 0.012 m proud.
          merger.Add(*cube, {face * (0.5f * thickness + 0.5f * relief), y, z}, none, {relief, pixel, run}, letters);
          // `end` is at least one past `column` here, so the loop, which has no step of its own,
          // still advances.
          column = end;
        }
    }
  return merger.Finish();
}

}  // namespace dm::World
