// Text that is safe to show in a message on a terminal.
#include "models/message_text.h"

#include <cstdio>

namespace typosim {

std::string escapedForMessage(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f) {
      shown += static_cast<char>(c);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      shown += escape;
    }
  }
  return shown;
}

std::string quotedForMessage(std::string_view text) { return "'" + escapedForMessage(text) + "'"; }

}  // namespace typosim
