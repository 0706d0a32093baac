// The lines of the input answered on one thread or several and written in
// their own order: the same bytes on standard output and standard error, and
// the same status, whatever the number of threads. The one line driver of
// the subcommands that answer each input line with an output line.
#ifndef TYPOSIM_TYPOLAB_LINE_ANSWERS_H_
#define TYPOSIM_TYPOLAB_LINE_ANSWERS_H_

#include <functional>
#include <string>
#include <vector>

#include "typolab/line_input.h"

namespace typosim {

// Answers one line and prints nothing: true with *answer set to the output
// line, newline included; false for a line to skip, with *answer set to what
// is wrong with it.
using LineAnswer = std::function<bool(const InputLine& line, std::string* answer)>;

// Makes the answerer of one thread; called once on each thread, on that
// thread, so that each has state of its own.
using LineAnswerMaker = std::function<LineAnswer()>;

// Writes to standard output the answer to each line of the files `names` (as
// forEachInputLine reads them), answered on `threads` threads (fewer when no
// more can start, and a failure reported when none can), each with an
// answerer of its own, or with `threads` 0 on the calling thread alone. The lines go to the threads
// in batches of a few dozen, and a batch is written, a skipped line reported
// ("typolab: input line N: WHAT", after the answers before it), only when
// every earlier batch is: so a few batches are held at once however long the
// input. Every read's answers are written before the next read starts, so a
// reader at the other end of a pipe sees them, and a message about an input
// file comes in its place among the others. Reading stops once standard
// output fails. Returns the status that ends the subcommand: a failed output
// as finishStandardOutput reports it, else kStatusFailure when an input
// failed, a line was skipped or no thread could start, else kStatusSuccess.
int answerEachInputLine(const std::vector<std::string>& names, int threads,
                        const LineAnswerMaker& makeAnswerer);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_LINE_ANSWERS_H_
