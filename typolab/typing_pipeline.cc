// The input typed on several threads, line by line, and written in order.
//
// The main thread reads the input into batches of whole lines (a slot of
// maxKeyedLineLength + 1 bytes); the typing threads take the batches in
// order, type them, and write them when their turn comes, so the output is
// the same whatever the number of threads. A line too long for a slot is cut
// into pieces between words; each piece goes on from the generator state the
// piece before it ended with.
#include "typolab/typing_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "console/descriptor_io.h"
#include "typolab/ascii_letters.h"
#include "typolab/batch_ring.h"
#include "typolab/byte_buffer.h"
#include "typolab/exit_status.h"
#include "typolab/json_line.h"
#include "typolab/json_text.h"
#include "typolab/line_key.h"
#include "typolab/line_typing.h"
#include "typolab/mutex.h"
#include "typolab/output.h"
#include "typolab/thread_annotations.h"

namespace typosim {

namespace {

// A slot holds a line of maxKeyedLineLength bytes with its newline.
constexpr std::size_t kSlotSize = maxKeyedLineLength + 1;
// A typing thread writes out what it has typed once it holds this much: more
// than a batch's typing, as a rule, so that threads rarely wait to write. The
// buffer holds that and a batch more from the start, so that its size stays
// the same however long the input.
constexpr std::size_t kFlushSize = 5 << 19;

// The most bytes of a byte buffer read at once, so that a batch of whole
// lines is handed over once it holds this much (as a pipe's short reads do)
// and a small input is typed on several threads too.
constexpr std::size_t kBytesReadSize = 16 << 10;

// What typing a JSON value needs beside the sink, kept from line to line.
struct JsonScratch {
  std::string decoded;
  TypingSink typed;
  std::string encoded;
};

// One piece of the input, typed by one thread.
struct Pipeline;
struct Batch {
  Pipeline* pipeline = nullptr;
  std::unique_ptr<char[]> input{new char[kSlotSize]};
  std::size_t size = 0;         // the bytes read into the slot
  std::size_t typedSize = 0;    // the bytes of the batch: whole lines and pieces
  bool headContinues = false;   // starts inside a line that the batch before began
  bool tailOpen = false;        // ends inside a line that the next batch goes on with
  std::uint64_t tailHash = 0;   // the key hash of a long line that starts in the batch
  std::uint64_t firstLine = 0;  // the number of its first line
  std::uint64_t sequence = 0;
  std::uint64_t badLine = 0;  // a line that cannot be typed, after the lines typed
  TypingSink sink;
  std::string trace;
  JsonScratch json;
};

// What a batch ends with that the next one needs: the state of an open line.
struct EndState {
  std::uint64_t sequence = UINT64_MAX;
  LineTyping state;
};

// The states that batches end their open lines with: a batch that ends
// inside a line publishes its state once typed, and the batch after it,
// which goes on with that line, waits for it.
class EndStates {
 public:
  // REQUIRES: `size` above the most batches typed or waiting to be written
  // at once, so that a state is read before its place is reused.
  explicit EndStates(std::size_t size) : states_(size) {}

  void publish(std::uint64_t sequence, const LineTyping& state) EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    EndState& end = states_[sequence % states_.size()];
    end.sequence = sequence;
    end.state = state;
    published_.notify_all();
  }

  // The state that batch `sequence` ended its open line with, once
  // published; after fail(), whatever its place holds.
  LineTyping waitFor(std::uint64_t sequence) EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    const EndState& end = states_[sequence % states_.size()];
    while (!failed_ && end.sequence != sequence) lock.wait(published_);
    return end.state;
  }

  // Ends every wait: the run has stopped.
  void fail() EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    failed_ = true;
    published_.notify_all();
  }

 private:
  Mutex mutex_;
  std::condition_variable published_;
  std::vector<EndState> states_ GUARDED_BY(mutex_);  // by sequence, modulo their number
  bool failed_ GUARDED_BY(mutex_) = false;
};

// What the reader and the typing threads share. The ring and the end states
// guard themselves; the slots pass between threads as the ring says;
// `badLine` belongs to the writing turn (and to the calling thread once the
// typists have ended).
struct Pipeline {
  Pipeline(const TypingRun& typingRun, const TypingDestination& typedOutput,
           const TypingDestination& traceOutput, std::size_t slotCount)
      : run(&typingRun),
        output(&typedOutput),
        trace(&traceOutput),
        ring(slotCount),
        endStates(2 * slotCount) {}

  const TypingRun* run;
  const TypingDestination* output;
  const TypingDestination* trace;
  BatchRing ring;
  EndStates endStates;
  std::vector<std::unique_ptr<Batch>> slots;
  std::uint64_t badLine = 0;  // the line the run stopped at, or 0
};

// Stops every thread of the run: nothing more is read, typed or written.
void failRun(Pipeline& pipeline) {
  pipeline.ring.fail();
  pipeline.endStates.fail();
}

Batch& slotOf(Pipeline& pipeline, std::uint64_t sequence) {
  return *pipeline.slots[sequence % pipeline.slots.size()];
}

bool hasDestination(const TypingDestination& destination) {
  return destination.bytes != nullptr || destination.fd >= 0;
}

// Writes `size` bytes to `destination`; false after reporting a failure.
bool writeTo(const TypingDestination& destination, const char* bytes, std::size_t size) {
  if (destination.bytes != nullptr) {
    destination.bytes->append(bytes, size);
    return true;
  }
  if (destination.fd < 0 || size == 0) return true;
  int error = writeWaiting(destination.fd, bytes, size);
  if (error == 0) return true;
  reportWriteFailure(destination.name, error);
  return false;
}

// Writes what the batch holds (its turn having come) and empties it.
void writeBatchOutput(Pipeline& pipeline, Batch& batch) {
  if (!writeTo(*pipeline.output, batch.sink.text.data.get(), batch.sink.text.size) ||
      !writeTo(*pipeline.trace, batch.trace.data(), batch.trace.size())) {
    failRun(pipeline);
  }
  batch.sink.text.size = 0;
  batch.trace.clear();
}

// The sink's flush: waits for the batch's turn and writes what it holds.
void flushBatch(void* context) {
  Batch& batch = *static_cast<Batch*>(context);
  if (batch.pipeline->ring.waitForTurn(batch.sequence)) {
    writeBatchOutput(*batch.pipeline, batch);
  } else {
    batch.sink.text.size = 0;
    batch.trace.clear();
  }
}

LineTyping startLine(std::uint64_t hash, std::uint64_t copy, std::uint64_t lineNumber) {
  LineTyping state;
  state.generator.state = lineKey(hash, copy);
  state.key = copyKey(hash, copy);
  state.lineNumber = lineNumber;
  state.copy = copy;
  return state;
}

// Types every copy of the text `begin` to `end`, keyed by its own bytes.
void typeText(const TypingRun& run, const char* begin, const char* end, std::uint64_t copy,
              std::uint64_t lineNumber, TypingSink& sink) {
  std::uint64_t hash = lineHash(run.seed, begin, static_cast<std::size_t>(end - begin));
  LineTyping state = startLine(hash, copy, lineNumber);
  typeLineText(run.rules, begin, end, false, state, sink);
}

// Where tab-separated field `field` (from 1) of the line stands; false when
// the line has fewer fields.
bool findField(const char* begin, const char* end, std::uint64_t field, const char** fieldBegin,
               const char** fieldEnd) {
  const char* p = begin;
  for (std::uint64_t i = 1; i < field; ++i) {
    p = static_cast<const char*>(std::memchr(p, '\t', static_cast<std::size_t>(end - p)));
    if (p == nullptr) return false;
    ++p;
  }
  const char* tab =
      static_cast<const char*>(std::memchr(p, '\t', static_cast<std::size_t>(end - p)));
  *fieldBegin = p;
  *fieldEnd = tab != nullptr ? tab : end;
  return true;
}

// Types copy `copy` of the line's field, the rest passing through.
void typeField(const TypingRun& run, const char* begin, const char* end, std::uint64_t copy,
               std::uint64_t lineNumber, TypingSink& sink) {
  const char* fieldBegin = nullptr;
  const char* fieldEnd = nullptr;
  if (!findField(begin, end, run.field, &fieldBegin, &fieldEnd)) {
    appendBytes(sink.text, begin, static_cast<std::size_t>(end - begin));
    return;
  }
  appendBytes(sink.text, begin, static_cast<std::size_t>(fieldBegin - begin));
  typeText(run, fieldBegin, fieldEnd, copy, lineNumber, sink);
  appendBytes(sink.text, fieldEnd, static_cast<std::size_t>(end - fieldEnd));
}

// Types copy `copy` of the string value of the line's JSON key, the rest
// passing through; false when the line is not a JSON object.
bool typeJsonValue(const TypingRun& run, const char* begin, const char* end, std::uint64_t copy,
                   std::uint64_t lineNumber, TypingSink& sink, JsonScratch& scratch) {
  TextSpan value{0, 0};
  JsonLineKind kind =
      findJsonStringValue(begin, static_cast<std::size_t>(end - begin), run.jsonKey, &value);
  if (kind == JsonLineKind::kNotAnObject) return false;
  if (kind == JsonLineKind::kNoStringValue) {
    appendBytes(sink.text, begin, static_cast<std::size_t>(end - begin));
    return true;
  }
  std::string& decoded = scratch.decoded;
  decodeJsonString(begin + value.begin, value.end - value.begin, &decoded);
  TypingSink& typed = scratch.typed;
  typed.text.size = 0;
  typed.trace = sink.trace;
  typeText(run, decoded.data(), decoded.data() + decoded.size(), copy, lineNumber, typed);
  std::string& encoded = scratch.encoded;
  encoded.clear();
  appendJsonUtf8String(encoded, typed.text.data.get(), typed.text.size);
  appendBytes(sink.text, begin, value.begin);
  appendBytes(sink.text, encoded.data(), encoded.size());
  appendBytes(sink.text, begin + value.end, static_cast<std::size_t>(end - begin) - value.end);
  return true;
}

// Whether the run keys its lines by their whole bytes (neither a field nor
// a JSON value typed).
bool typesWholeLines(const TypingRun& run) { return !run.jsonKeyGiven && run.field == 0; }

// Where the line at `begin` ends: at its newline, or at `end` when none
// comes before it; and, when the run types whole lines, its hash (else 0).
const char* findLine(const TypingRun& run, const char* begin, const char* end,
                     std::uint64_t* hash) {
  const char* lineEnd = end;
  if (typesWholeLines(run)) {
    *hash = lineHashToNewline(run.seed, begin, end, &lineEnd);
    return lineEnd;
  }
  *hash = 0;
  const void* newline = std::memchr(begin, '\n', static_cast<std::size_t>(end - begin));
  return newline != nullptr ? static_cast<const char*>(newline) : end;
}

// Types every copy of the whole line `begin` to `end`, of hash `hash` (see
// findLine); `lineEnd` says whether a newline followed it in the input.
// False when the line cannot be typed (not a JSON object under --json-key):
// nothing of it is written.
bool typeWholeLine(const TypingRun& run, const char* begin, const char* end, std::uint64_t hash,
                   bool lineEnd, std::uint64_t lineNumber, TypingSink& sink, JsonScratch& scratch) {
  std::uint64_t lastCopy = run.firstCopy + static_cast<std::uint64_t>(run.copies) - 1;
  for (std::uint64_t copy = run.firstCopy; copy <= lastCopy; ++copy) {
    if (run.jsonKeyGiven) {
      if (!typeJsonValue(run, begin, end, copy, lineNumber, sink, scratch)) return false;
    } else if (run.field > 0) {
      typeField(run, begin, end, copy, lineNumber, sink);
    } else {
      LineTyping state = startLine(hash, copy, lineNumber);
      typeLineText(run.rules, begin, end, false, state, sink);
    }
    if (lineEnd || copy < lastCopy) appendByte(sink.text, '\n');
  }
  return true;
}

// Types the piece of a long line that the batch starts with; returns where
// the batch goes on.
const char* typeContinuedHead(Pipeline& pipeline, Batch& batch, const char* end,
                              LineTyping& state) {
  const char* begin = batch.input.get();
  state = pipeline.endStates.waitFor(batch.sequence - 1);
  const char* newline = static_cast<const char*>(std::memchr(begin, '\n', end - begin));
  const char* pieceEnd = newline != nullptr ? newline : end;
  typeLineText(pipeline.run->rules, begin, pieceEnd, newline == nullptr && batch.tailOpen, state,
               batch.sink);
  if (newline == nullptr) return end;
  appendByte(batch.sink.text, '\n');
  return newline + 1;
}

// Types the batch's lines into its sink, up to a line that cannot be typed.
void typeBatch(Pipeline& pipeline, Batch& batch) {
  batch.badLine = 0;
  const TypingRun& run = *pipeline.run;
  const char* p = batch.input.get();
  const char* end = p + batch.typedSize;
  std::uint64_t lineNumber = batch.firstLine;
  LineTyping state;
  if (batch.headContinues) {
    p = typeContinuedHead(pipeline, batch, end, state);
    ++lineNumber;
  }
  while (p < end) {
    std::uint64_t hash = 0;
    const char* lineEnd = findLine(run, p, end, &hash);
    bool newline = lineEnd < end;
    if (!newline && batch.tailOpen) {
      state = startLine(batch.tailHash, run.firstCopy, lineNumber);
      typeLineText(run.rules, p, end, true, state, batch.sink);
      break;
    }
    if (!typeWholeLine(run, p, lineEnd, hash, newline, lineNumber, batch.sink, batch.json)) {
      batch.badLine = lineNumber;
      break;
    }
    if (!newline) break;
    p = lineEnd + 1;
    ++lineNumber;
  }
  if (batch.tailOpen) pipeline.endStates.publish(batch.sequence, state);
}

// Ends the run at a line that cannot be typed, the lines before it written.
// REQUIRES: the writing turn is the caller's.
void stopAtBadLine(Pipeline& pipeline, std::uint64_t lineNumber) {
  pipeline.badLine = lineNumber;
  failRun(pipeline);
}

// A typing thread: takes batches in order, types them, writes them in turn.
void typingThread(Pipeline* pipeline) {
  std::uint64_t sequence = 0;
  while (pipeline->ring.take(&sequence)) {
    Batch& batch = slotOf(*pipeline, sequence);
    typeBatch(*pipeline, batch);
    if (!pipeline->ring.waitForTurn(sequence)) return;
    writeBatchOutput(*pipeline, batch);
    if (batch.badLine != 0) {
      stopAtBadLine(*pipeline, batch.badLine);
      return;
    }
    pipeline->ring.endTurn();
  }
}

// What the reader carries from one batch to the next.
struct Reader {
  TypingSource* input = nullptr;
  std::vector<char> carry;     // the bytes after the last batch's end
  bool inLongLine = false;     // the carry goes on with a line already begun
  std::uint64_t nextLine = 1;  // the number of the carry's line
  bool endOfInput = false;
  std::uint64_t refusedLine = 0;  // a long line that --copies cannot type
};

// Reads up to `capacity` bytes (at least 1) of the source; 0 at its end.
std::size_t readSource(TypingSource& source, char* buffer, std::size_t capacity) {
  if (source.files != nullptr) return readInput(*source.files, buffer, capacity);
  std::size_t count = std::min({capacity, source.size, kBytesReadSize});
  std::memcpy(buffer, source.bytes, count);
  source.bytes += count;
  source.size -= count;
  return count;
}

// Reads into the batch after the carry until the slot is full, the input
// ends, or a read that the input gave short brought a newline.
void fillBatch(Reader& reader, Batch& batch) {
  batch.size = reader.carry.size();
  if (batch.size > 0) std::memcpy(batch.input.get(), reader.carry.data(), batch.size);
  while (batch.size < kSlotSize) {
    std::size_t wanted = kSlotSize - batch.size;
    char* at = batch.input.get() + batch.size;
    std::size_t count = readSource(*reader.input, at, wanted);
    if (count == 0) {
      reader.endOfInput = true;
      return;
    }
    batch.size += count;
    if (count < wanted && std::memchr(at, '\n', count) != nullptr) return;
  }
}

// Where a full slot without a newline is cut: before a run of at most
// maxWordLength letters at its end, so that no word is split.
std::size_t cutBetweenWords(const char* bytes, std::size_t size) {
  std::size_t start = size;
  while (start > 0 && isAsciiLetter(static_cast<unsigned char>(bytes[start - 1]))) --start;
  std::size_t run = size - start;
  if (run == 0 || run > static_cast<std::size_t>(maxWordLength) || start == 0) return size;
  return start;
}

// The newlines among `size` bytes, counted in runs of at most 255 bytes so
// that each run's count fits in a byte (which the compiler counts 16 or 32
// bytes at a time).
std::uint64_t countNewlines(const char* bytes, std::size_t size) {
  std::uint64_t total = 0;
  while (size > 0) {
    std::size_t run = std::min<std::size_t>(size, 255);
    unsigned char count = 0;
    for (std::size_t i = 0; i < run; ++i)
      count = static_cast<unsigned char>(count + (bytes[i] == '\n'));
    total += count;
    bytes += run;
    size -= run;
  }
  return total;
}

// Settles which bytes of the filled batch it types; false when a long line
// is refused.
bool settleBatch(Reader& reader, const TypingRun& run, Batch& batch) {
  const char* bytes = batch.input.get();
  batch.headContinues = reader.inLongLine;
  batch.tailOpen = false;
  batch.typedSize = batch.size;
  if (!reader.endOfInput) {
    std::size_t lineEnd = batch.size;
    while (lineEnd > 0 && bytes[lineEnd - 1] != '\n') --lineEnd;
    if (lineEnd > 0) {
      batch.typedSize = lineEnd;
    } else {
      if (run.copies > 1 || run.field > 0 || run.jsonKeyGiven) {
        reader.refusedLine = reader.nextLine;
        return false;
      }
      if (!reader.inLongLine) batch.tailHash = lineHash(run.seed, bytes, maxKeyedLineLength);
      batch.tailOpen = true;
      batch.typedSize = cutBetweenWords(bytes, batch.size);
    }
  }
  batch.firstLine = reader.nextLine;
  reader.nextLine += countNewlines(bytes, batch.typedSize);
  reader.carry.assign(bytes + batch.typedSize, bytes + batch.size);
  reader.inLongLine = batch.tailOpen;
  return true;
}

// The reader: fills batches until the input ends or the run fails.
void readBatches(Pipeline& pipeline, Reader& reader) {
  std::uint64_t sequence = 0;
  while (!reader.endOfInput && pipeline.ring.waitForFreeSlot(&sequence)) {
    Batch& batch = slotOf(pipeline, sequence);
    fillBatch(reader, batch);
    if (batch.size == 0) break;
    if (!settleBatch(reader, *pipeline.run, batch)) break;
    batch.sequence = sequence;
    pipeline.ring.handOver();
  }
  pipeline.ring.endInput();
}

// The option that makes the run type whole lines only.
std::string wholeLineOption(const TypingRun& run) {
  if (run.jsonKeyGiven) return "--json-key";
  if (run.field > 0) return "--field";
  return "--copies above 1";
}

void setUpSlots(Pipeline& pipeline, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    pipeline.slots.emplace_back(new Batch);
    Batch& batch = *pipeline.slots.back();
    batch.pipeline = &pipeline;
    batch.sink.flushAt = kFlushSize;
    growByteBuffer(batch.sink.text, kFlushSize + kSlotSize + maxTypedLength + kLineTypingSlack);
    batch.sink.flush = flushBatch;
    batch.sink.context = &batch;
    if (hasDestination(*pipeline.trace)) batch.sink.trace = &batch.trace;
  }
}

}  // namespace

int typeInput(const TypingRun& run, TypingSource& source, const TypingDestination& output,
              const TypingDestination& trace, std::string* fault) {
  int threads = std::max(1, run.threads);
  std::size_t slotCount = static_cast<std::size_t>(threads) + 2;
  Pipeline pipeline(run, output, trace, slotCount);
  setUpSlots(pipeline, slotCount);
  std::vector<std::thread> typists;
  for (int i = 0; i < threads; ++i) typists.emplace_back(typingThread, &pipeline);
  Reader reader;
  reader.input = &source;
  reader.nextLine = run.firstLine;
  readBatches(pipeline, reader);
  for (std::thread& typist : typists) typist.join();
  if (pipeline.badLine != 0) {
    *fault = "line " + std::to_string(pipeline.badLine) + " is not a JSON object";
    return kStatusFailure;
  }
  if (pipeline.ring.failed()) return kStatusFailure;
  if (reader.refusedLine != 0) {
    *fault = "line " + std::to_string(reader.refusedLine) + " is longer than " +
             std::to_string(maxKeyedLineLength) + " bytes, which " + wholeLineOption(run) +
             " cannot type";
    return kStatusFailure;
  }
  return source.files != nullptr && source.files->failed ? kStatusFailure : kStatusSuccess;
}

int typeBytes(const TypingRun& run, const char* bytes, std::size_t size, std::string* typed,
              std::string* trace, std::string* fault) {
  TypingSource source;
  source.bytes = bytes;
  source.size = size;
  TypingDestination output;
  output.bytes = typed;
  TypingDestination traceOutput;
  traceOutput.bytes = trace;
  return typeInput(run, source, output, traceOutput, fault);
}

}  // namespace typosim
