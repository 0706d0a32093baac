// The console layer: where keys and reply lines come from, the terminal mode
// of a key wait, the reply readers and the one number format.
#ifndef TYPOSIM_CONSOLE_CONSOLE_H_
#define TYPOSIM_CONSOLE_CONSOLE_H_

#include "console/channels.h"
#include "console/console_line.h"
#include "console/console_output.h"
#include "console/number_format.h"
#include "console/replies.h"

#endif  // TYPOSIM_CONSOLE_CONSOLE_H_
