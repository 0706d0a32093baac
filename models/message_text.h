// Text that is safe to show in a message on a terminal, whatever bytes a
// user's file, file name or option held.
#ifndef TYPOSIM_MODELS_MESSAGE_TEXT_H_
#define TYPOSIM_MODELS_MESSAGE_TEXT_H_

#include <string>
#include <string_view>

namespace typosim {

// `text` with printable ASCII (0x20 to 0x7e) kept and every other byte (NUL,
// CR, ESC and the other controls, DEL, and every byte from 0x80 on) written
// as \xNN, two lower-case hex digits: no message can move a terminal's
// cursor, change its state or end early at a NUL.
std::string escapedForMessage(std::string_view text);

// escapedForMessage(text) between single quotes, as a message shows a field.
std::string quotedForMessage(std::string_view text);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_MESSAGE_TEXT_H_
