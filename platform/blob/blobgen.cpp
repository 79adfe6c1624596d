// Writes <dir>/<symbol>.cpp and <dir>/<symbol>.h for a placeholder binary:
//   blobgen <dir> <symbol> <size> <seed|auto>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "blob_prng.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: blobgen <dir> <symbol> <size> <seed|auto>\n");
  return 2;
}

bool parse_u32(const char* text, unsigned long max, unsigned long* out) {
  char* end = nullptr;
  errno = 0;
  unsigned long v = std::strtoul(text, &end, 0);
  if (errno || end == text || *end || v > max) return false;
  *out = v;
  return true;
}

bool write_file(const std::string& path, const std::string& content) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  return std::fclose(f) == 0 && ok;
}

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

std::string header(const std::string& sym) {
  return "/* Generated placeholder image. */\n#pragma once\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n"
         "extern const unsigned char " +
         sym + "[];\nextern const unsigned int " + sym +
         "_len;\n"
         "extern const unsigned char _binary_" +
         sym + "_start[];\nextern const unsigned char _binary_" + sym +
         "_end[];\n#ifdef __cplusplus\n}\n#endif\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return usage();
  std::string dir = argv[1], sym = argv[2];
  unsigned long size = 0, seed = 0;
  if (!parse_u32(argv[3], 0xFFFFFFFFul, &size) || size == 0) return usage();
  if (std::string(argv[4]) == "auto")
    seed = blob_default_seed(sym.c_str());
  else if (!parse_u32(argv[4], 0xFFFFFFFFul, &seed))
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
