// What each pane accepts in a drop: data types ("TEXT", "PICT" or a
// four-character type) and file-type names, newest first, without repeats.
#pragma once
#include <string>
#include <vector>

namespace vx {
namespace ui {

class Pane;
class WindowPane;

struct DropLists {
  const WindowPane* window;  // the pane's window, whose closing forgets these
  std::vector<std::string> dataTypes;
  std::vector<std::string> fileTypes;
};

// Adds the name unless it is there already (compared folded).
void AcceptDataType(Pane* pane, const std::string& type);
void AcceptFileType(Pane* pane, const std::string& typeName);
const DropLists* DropListsOf(const Pane* pane);  // nil when the pane accepts nothing
// The window closes: its panes' lists go with it.
void ForgetDropLists(const WindowPane* window);

}  // namespace ui
}  // namespace vx
