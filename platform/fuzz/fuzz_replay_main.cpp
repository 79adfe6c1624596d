// Replays fuzz inputs through a fuzz target's one-input entry point, the way
// libFuzzer calls it: each file (or each file of each folder, in name order) in
// a heap buffer of exactly its size, so a sanitizer sees any read past the end.
// Built in place of libFuzzer's driver where the compiler has none; a crash, a
// sanitizer report, an empty corpus or one none of whose inputs the reader
// accepted (fuzz_accepted() in fuzz_input.h) fails the run.
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs_of(const fs::path& arg) {
  std::vector<fs::path> files;
  if (!fs::is_directory(arg)) {
    files.push_back(arg);
    return files;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(arg)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Whether the reader accepted the input (false: refused, or unreadable).
bool replay(const fs::path& file, bool* accepted) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", file.c_str());
    return false;
  }
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A buffer of exactly the input's size (at least one byte to allocate).
  std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.empty() ? 1 : bytes.size()]);
  std::copy(bytes.begin(), bytes.end(), data.get());
  std::fprintf(stderr, "replaying %s (%zu bytes)\n", file.c_str(), bytes.size());
  const size_t before = fuzz_accepted_count;
  LLVMFuzzerTestOneInput(data.get(), bytes.size());
  *accepted = fuzz_accepted_count != before;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <input file or folder>...\n", argv[0]);
    return 2;
  }
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  size_t replayed = 0, accepted = 0;
  for (int i = 1; i < argc; ++i) {
    for (const fs::path& file : inputs_of(argv[i])) {
      bool taken = false;
      if (!replay(file, &taken)) return 1;
      ++replayed;
      accepted += taken ? 1 : 0;
    }
  }
  std::fprintf(stderr, "%zu inputs replayed, %zu accepted by the reader\n", replayed, accepted);
  if (replayed > 0 && accepted == 0)
    std::fprintf(stderr, "no input got past the reader's first refusal: the corpus checks nothing more\n");
  return replayed > 0 && accepted > 0 ? 0 : 1;
}
