// Writes <dir>/<symbol>.cpp and <dir>/<symbol>.h for a placeholder binary:
//   blobgen <dir> <symbol> <size> <seed|auto>
// or for a placeholder program of <steps> steps, the given head and tail
// ("op,arg/op,arg/...", "-" for none) around generated steps whose opcodes
// lie below <opcode limit>:
//   blobgen --program <dir> <symbol> <steps> <seed|auto> <opcode limit> <head> <tail>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "blob_prng.h"

namespace {

// Exit status 2 marks bad arguments. Both main and program_main return it directly.
int usage() {
  std::fprintf(stderr,
               "usage: blobgen <dir> <symbol> <size> <seed|auto>\n"
               "       blobgen --program <dir> <symbol> <steps> <seed|auto> <opcode limit> <head> <tail>\n");
  return 2;
}

// Steps are written out as decimal and hex text, so the target's compiler lays out the words in
// its own byte order.
struct Step {
  uint32_t opcode, argument;
};

// Base 0 accepts decimal, 0x hex and leading-0 octal. Empty text, trailing characters, a range
// error or a value above max is rejected, and out is left unchanged.
bool parse_u32(const char* text, unsigned long max, unsigned long* out) {
  char* end = nullptr;
  errno = 0;
  unsigned long v = std::strtoul(text, &end, 0);
  if (errno || end == text || *end || v > max) return false;
  *out = v;
  return true;
}

// fclose is checked as well as fwrite, because buffered data may only be written when the file is
// closed.
bool write_file(const std::string& path, const std::string& content) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  return std::fclose(f) == 0 && ok;
}

// Sixteen bytes go on each line. Each "0x%02x," entry takes five characters plus NUL, which fits
// in hex[8].
std::string source(const std::string& sym, const std::vector<uint8_t>& bytes, uint32_t seed) {
  std::string size = std::to_string(bytes.size());
  std::string out = "/* Generated placeholder image: " + size + " pseudo-random bytes, seed " +
                    std::to_string(seed) + ". */\n";
  // C linkage, so C and C++ users alike find the names.
  out += "extern \"C\" {\nalignas(4) extern const unsigned char " + sym + "[" + size + "] = {";
  char hex[8];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(hex, sizeof hex, "0x%02x,", bytes[i]);
    out += (i % 16 == 0 ? "\n  " : "") + std::string(hex);
  }
  out += "\n};\nextern const unsigned int " + sym + "_len = " + size + "u;\n}\n";
  // The names an image linked in with objcopy would carry.
  out += "__asm__(\".globl _binary_" + sym + "_start\\n.set _binary_" + sym + "_start, " + sym +
         "\\n.globl _binary_" + sym + "_end\\n.set _binary_" + sym + "_end, " + sym + " + " + size +
         "\\n\");\n";
  return out;
}

// Arrays are declared without a bound, so the header does not depend on the size.
std::string header(const std::string& sym) {
  return "/* Generated placeholder image. */\n#pragma once\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n"
         "extern const unsigned char " +
         sym + "[];\nextern const unsigned int " + sym +
         "_len;\n"
         "extern const unsigned char _binary_" +
         sym + "_start[];\nextern const unsigned char _binary_" + sym +
         "_end[];\n#ifdef __cplusplus\n}\n#endif\n";
}

// "auto" takes the FNV-1a of the symbol, so the same symbol always gets the same seed.
bool parse_seed(const char* text, const std::string& sym, unsigned long* seed) {
  if (std::string(text) == "auto") {
    *seed = blob_default_seed(sym.c_str());
    return true;
  }
  return parse_u32(text, 0xFFFFFFFFul, seed);
}

// "op,arg/op,arg", or "-" for no step.
bool parse_steps(const std::string& text, std::vector<Step>* out) {
  if (text == "-") return true;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('/', pos);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(pos, end - pos);
    size_t comma = item.find(',');
    unsigned long op = 0, arg = 0;
    if (comma == std::string::npos || !parse_u32(item.substr(0, comma).c_str(), 0xFFFFFFFFul, &op) ||
        !parse_u32(item.substr(comma + 1).c_str(), 0xFFFFFFFFul, &arg))
      return false;
    out->push_back({static_cast<uint32_t>(op), static_cast<uint32_t>(arg)});
    pos = end + 1;
  }
  return true;
}

// The source includes its own header for the blob_step type and puts six steps on each line. The
// widest entry, "{4294967295,0xffffffff},", needs 25 bytes of text[40].
std::string program_source(const std::string& sym, const std::vector<Step>& steps, uint32_t seed) {
  std::string count = std::to_string(steps.size());
  std::string out = "/* Generated placeholder program: " + count + " steps, seed " + std::to_string(seed) +
                    ". */\n#include \"" + sym + ".h\"\n";
  out += "extern \"C\" {\nalignas(4) extern const blob_step " + sym + "[" + count + "] = {";
  char text[40];
  for (size_t i = 0; i < steps.size(); ++i) {
    std::snprintf(text, sizeof text, "{%u,0x%x},", steps[i].opcode, steps[i].argument);
    out += (i % 6 == 0 ? "\n  " : "") + std::string(text);
  }
  out += "\n};\nextern const unsigned int " + sym + "_steps = " + count + "u;\n}\n";
  return out;
}

std::string program_header(const std::string& sym) {
  return "/* Generated placeholder program. */\n#pragma once\n#include \"blob_step.h\"\n#ifdef __cplusplus\n"
         "extern \"C\" {\n#endif\nextern const blob_step " +
         sym + "[];\nextern const unsigned int " + sym + "_steps;\n#ifdef __cplusplus\n}\n#endif\n";
}

// Takes argv[1] "--program" plus seven arguments. A limit of 0 is refused because
// blob_program_step reduces by it with %.
int program_main(int argc, char** argv) {
  if (argc != 9) return usage();
  std::string dir = argv[2], sym = argv[3];
  unsigned long count = 0, seed = 0, limit = 0;
  std::vector<Step> head, tail;
  if (!parse_u32(argv[4], 0xFFFFFFFFul, &count) || !parse_seed(argv[5], sym, &seed) ||
      !parse_u32(argv[6], 0xFFFFFFFFul, &limit) || limit == 0 || !parse_steps(argv[7], &head) ||
      !parse_steps(argv[8], &tail) || head.size() + tail.size() > count)
    return usage();
  std::vector<Step> steps = head;
  // This cannot underflow, because the head and tail together were checked against count. For
  // example, 40 steps with two head and two tail steps generate middle steps 0 to 35.
  const size_t middle = count - head.size() - tail.size();
  for (size_t i = 0; i < middle; ++i) {
    Step s{};
    blob_program_step(static_cast<uint32_t>(seed), i, static_cast<uint32_t>(limit), &s.opcode, &s.argument);
    steps.push_back(s);
  }
  steps.insert(steps.end(), tail.begin(), tail.end());
  if (!write_file(dir + "/" + sym + ".cpp", program_source(sym, steps, static_cast<uint32_t>(seed))) ||
      !write_file(dir + "/" + sym + ".h", program_header(sym))) {
    std::perror("blobgen");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--program") return program_main(argc, argv);
  if (argc != 5) return usage();
  std::string dir = argv[1], sym = argv[2];
  unsigned long size = 0, seed = 0;
  // Seeds and sizes are capped at 0xFFFFFFFF when parsed, so the casts to uint32_t lose nothing. A
  // size of 0 is refused.
  if (!parse_u32(argv[3], 0xFFFFFFFFul, &size) || size == 0 || !parse_seed(argv[4], sym, &seed))
    return usage();
  std::vector<uint8_t> bytes(size);
  blob_fill(bytes.data(), bytes.size(), static_cast<uint32_t>(seed));
  if (!write_file(dir + "/" + sym + ".cpp", source(sym, bytes, static_cast<uint32_t>(seed))) ||
      !write_file(dir + "/" + sym + ".h", header(sym))) {
    std::perror("blobgen");
    return 1;
  }
  return 0;
}
