/*
 * Brings a record to a wanted size by copying, widening or narrowing it. The three public
 * functions differ only in the pair of sizes and the word they give to Convert, which chooses by
 * length alone and never looks at the content.
 */
#include "app/record_conversion.h"

#include "app/initial_records.h"
#include "app/record_forms.h"

namespace pel {

namespace {

std::size_t At(int n) { return static_cast<std::size_t>(n); }

Bytes Widen(std::string_view record) {
  Bytes out(record.substr(0, At(form::kCompactSplit)));
  for (int i = 0; i < 4; ++i) out += MakeInitialIfxBlock();
  out += record.substr(At(form::kCompactSplit));
  return out;
}

// What is dropped here is lost: a full record narrowed and widened again comes back with initial
// blocks in the gap.
Bytes Narrow(std::string_view record) {
  Bytes out(record.substr(0, At(form::kCompactSplit)));
  out += record.substr(At(form::kCompactSplit + form::kCompactGap));
  return out;
}

// Full <-> compact between `full` and `compact`; nothing else converts.
std::string Convert(std::string_view record, int size, int full, int compact, const char* word, Bytes& out) {
  const std::size_t n = record.size();
  if (n == At(size)) {
    // Each branch builds the new record in full before it is assigned, so `record` may be a view
    // into `out`.
    out = Bytes(record);
    return {};
  }
  if (n == At(compact) && size == full) {
    out = Widen(record);
    return {};
  }
  if (n == At(full) && size == compact) {
    out = Narrow(record);
    return {};
  }
  // The test of `full` keeps this wording to the conversion of programs.
  const bool moss = n == At(form::kMossProgram) && full == form::kProgram;
  if (moss) return "it is a MOSS program of " + std::to_string(n) + " bytes, which has no other form";
  // A length known for the part is called by its word, so there the wanted size is what does not
  // fit; any other length is just "a record".
  return "it is " + std::string(n == At(full) || n == At(compact) ? "a " + std::string(word) : "a record") + " of " +
         std::to_string(n) + " bytes, which has no form of " + std::to_string(size) + " bytes";
}

}  // namespace

std::string ConvertProgramRecord(std::string_view record, int size, Bytes& out) {
  return Convert(record, size, form::kProgram, form::kLeProgram, "program", out);
}

std::string ConvertCombiRecord(std::string_view record, int size, Bytes& out) {
  return Convert(record, size, form::kCombi, form::kLeCombi, "combination", out);
}

std::string ConvertSongSetupRecord(std::string_view record, int size, Bytes& out) {
  return Convert(record, size, form::kSongSetup, form::kLeSongSetup, "song set-up", out);
}

}  // namespace pel
