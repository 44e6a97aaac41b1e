/*
 * Turns the text of an authoring grid into GatheredFigureGenerationData, or throws a
 * FigureGridError at the first problem met. Both entry points run the same GridReader and differ
 * only in the id prefix and in whether rows carry a cut mark. Lines are trimmed and handled
 * according to the section they stand in. The colour lines number the palette and the rows look
 * those numbers up, so a colour must be given before the first row that uses it. Checks that need
 * the whole figure wait until the last line has been read.
 */
#include "figure_grid.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

namespace twindle {

namespace {

enum class Section { Header, Colors, Grid };

// The carriage return is trimmed too, so files with Windows line ends read the same. The result is
// a view into `text`, not a copy.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// "#RRGGBB", or none.
bool ParseColor(std::string_view text, glm::vec4& color) {
  // The exact length is checked first, so the indexing below stays inside the text. `color` is
  // left untouched on failure.
  if (text.size() != 7 || text[0] != '#') return false;
  float channels[3];
  for (int channel = 0; channel < 3; ++channel) {
    const int high = HexDigit(text[1 + channel * 2]);
    const int low = HexDigit(text[2 + channel * 2]);
    if (high < 0 || low < 0) return false;
    // Two digits make one channel from 0 to 1: "E8" is 14 * 16 + 8 = 232, and 232 / 255 is about
    // 0.91.
    channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  color = {channels[0], channels[1], channels[2], 1.0f};
  return true;
}

enum class Cut { Required, None };

class GridReader {
 public:
  GridReader(Cut cut, std::string prefix) : cutMarks(cut), prefix(std::move(prefix)) {
    // The parameter has the member's name and has been moved from by now, hence `this->`. An id
    // equal to the bare prefix is how Finish() recognises that no name was given.
    data.id = this->prefix;
    data.figureMaterial.SetColor(engine::ShaderProperty::MainColor(), glm::vec4(1));
  }

  GatheredFigureGenerationData Read(std::string_view text) {
    std::size_t start = 0;
    // `start` may equal the size, after a final newline or for an empty text: that reads one empty
    // line, which is skipped. The last line sets `start` past the size and ends the loop.
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      ReadLine(Trim(text.substr(start, end - start)));
      start = end + 1;
    }
    Finish();
    // The data is moved out, so a reader serves for one text only.
    return std::move(data);
  }

 private:
  [[nodiscard]] std::string Name() const {
    return data.id.size() > std::string_view("GatheredFigure_").size() ? data.id
                                                                       : "GatheredFigure_?";
  }

  [[noreturn]] void Fail(const std::string& problem) const {
    throw FigureGridError(fmt::format("{}: {}", Name(), problem));
  }

  void ReadLine(std::string_view line) {
    // Tested before the section, so a line starting with '#' is a comment among colours and rows
    // too, and '#' cannot become a palette character.
    if (line.empty() || line.front() == '#') return;
    if (line.starts_with("name:")) {
      data.id = prefix + std::string(Trim(line.substr(5)));
      return;
    }
    if (line == "colors:") {
      section = Section::Colors;
      return;
    }
    if (line == "grid:") {
      section = Section::Grid;
      return;
    }
    if (section == Section::Colors) return ReadColor(line);
    if (section == Section::Grid) return ReadRow(line);
    Fail(fmt::format("unexpected line \"{}\"", line));
  }

  void ReadColor(std::string_view line) {
    glm::vec4 color;
    // '.' and '|' are refused as palette characters because rows use them for an empty cell and
    // for the cut.
    if (line.size() < 3 || line[1] != ' ' || line[0] == '.' || line[0] == '|' ||
        !ParseColor(Trim(line.substr(2)), color))
      Fail(fmt::format("bad colour line \"{}\"", line));
    // Numbers start at 1 because 0 means an empty cell in the matrix; colour n is palette[n - 1].
    if (!colorNumbers.emplace(line[0], static_cast<int>(data.palette.size()) + 1).second)
      Fail(fmt::format("colour '{}' given twice", line[0]));
    data.palette.push_back(color);
  }

  // With 'o' as colour 1, ".o..|..o." gives the cells 0 1 0 0 0 0 1 0 and the cut 4: the mark
  // takes up no cell.
  void ReadRow(std::string_view line) {
    const int rowNumber = static_cast<int>(data.matrix.rows.size()) + 1;
    FigureMatrix::Row row;
    int cut = -1;
    for (const char cell : line) {
      // Without cut marks a '|' falls through to the colour lookup and fails there as an unknown
      // colour.
      if (cell == '|' && cutMarks == Cut::Required) {
        if (cut >= 0) Fail(fmt::format("row {} has more than one cut mark", rowNumber));
        cut = static_cast<int>(row.row.size());
        continue;
      }
      if (cell == '.') {
        row.row.push_back(0);
        continue;
      }
      const auto found = colorNumbers.find(cell);
      if (found == colorNumbers.end())
        Fail(fmt::format("row {} uses the unknown colour '{}'", rowNumber, cell));
      row.row.push_back(found->second);
    }
    // A cut at the row's end puts all its cells in the left half, so CountSide(true) then counts
    // the whole figure.
    if (cutMarks == Cut::None) cut = static_cast<int>(row.row.size());
    if (cut < 0) Fail(fmt::format("row {} has no cut mark '|'", rowNumber));
    if (!data.matrix.rows.empty() && row.row.size() != data.matrix.rows.front().row.size())
      Fail(fmt::format("row {} has {} cells where row 1 has {}", rowNumber, row.row.size(),
                       data.matrix.rows.front().row.size()));
    data.matrix.rows.push_back(std::move(row));
    data.cut.push_back(cut);
  }

  void Finish() {
    if (data.id.size() <= prefix.size()) Fail("no name");
    if (data.matrix.rows.empty()) Fail("no grid rows");
    data.height = static_cast<int>(data.matrix.rows.size());
    data.width = static_cast<int>(data.matrix.rows.front().row.size());
    data.matrix.Rebuild(data.width, data.height);
    if (cutMarks == Cut::None) {
      if (CountSide(true) == 0) Fail("the grid has no cubes");
      return;
    }
    // Cuts of 4 and 3 pass, 4 and 4 do not. A figure of a single row is straight by this test and
    // is refused.
    if (std::all_of(data.cut.begin(), data.cut.end(),
                    [this](int cut) { return cut == data.cut.front(); }))
      Fail("the cut is a straight line");
    // A crooked cut can still have nothing but empty cells on one side, so both halves are
    // counted.
    if (CountSide(true) == 0) Fail("the cut leaves the left half empty");
    if (CountSide(false) == 0) Fail("the cut leaves the right half empty");
  }

  // The cut is the first column of the right half: with a cut of 3, columns 0 to 2 are left.
  [[nodiscard]] int CountSide(bool left) const {
    int count = 0;
    for (int y = 0; y < data.height; ++y) {
      for (int x = 0; x < data.width; ++x) {
        if (data.matrix.At(x, y) != 0 && (x < data.cut[static_cast<std::size_t>(y)]) == left)
          ++count;
      }
    }
    return count;
  }

  Cut cutMarks;
  std::string prefix;
  GatheredFigureGenerationData data;
  std::map<char, int> colorNumbers;
  Section section = Section::Header;
};

}  // namespace

GatheredFigureGenerationData ParseFigureGrid(std::string_view text) {
  return GridReader(Cut::Required, "GatheredFigure_").Read(text);
}

GatheredFigureGenerationData ParseEmojiGrid(std::string_view text) {
  return GridReader(Cut::None, "Emoji_").Read(text);
}

}  // namespace twindle
