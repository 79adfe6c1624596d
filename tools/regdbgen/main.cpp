// regdbgen: turns the register description files into the register database
// sources of every variant. Usage: regdbgen -o <output folder> <description>...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "emit.h"
#include "layout.h"
#include "parse.h"

namespace fs = std::filesystem;
using namespace regdbgen;

namespace {

bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

// Leaves a file whose content is already right untouched, so that the build
// recompiles only what changed; otherwise replaces it in one rename.
bool write_if_changed(const fs::path& path, const std::string& text) {
  std::string old;
  if (read_file(path.string(), old) && old == text) return true;
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  return !ec;
}

void print(Diags& d) {
  // A fault seen the same way in several variants is reported once.
  std::vector<std::string> lines;
  for (const auto& x : d) {
    std::string line = x.file + ":" + std::to_string(x.line) + ": " + x.message;
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  }
  for (const auto& l : lines) std::fprintf(stderr, "%s\n", l.c_str());
}

int usage() {
  std::fprintf(stderr, "usage: regdbgen -o <output folder> <description file>...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out_dir;
  Family fam;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-o") {
      if (++i == argc) return usage();
      out_dir = argv[i];
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else {
      fam.files.push_back(arg);
    }
  }
  if (out_dir.empty() || fam.files.empty()) return usage();

  Diags d;
  for (const std::string& file : fam.files) {
    std::string text;
    if (!read_file(file, text)) {
      std::fprintf(stderr, "%s: cannot read\n", file.c_str());
      return 1;
    }
    parse_description(file, text, fam, d);
  }
  if (d.empty()) build_family(fam, d);
  if (!d.empty()) {
    print(d);
    return 1;
  }

  std::error_code ec;
  fs::create_directories(out_dir, ec);
  for (const auto& f : emit_all(fam)) {
    if (!write_if_changed(out_dir / f.name, f.text)) {
      std::fprintf(stderr, "%s: cannot write\n", (out_dir / f.name).string().c_str());
      return 1;
    }
  }
  return 0;
}
