// Writers of the generated sources, header and listings.
#pragma once
#include <string>
#include <vector>

#include "model.h"

namespace regdbgen {

struct OutputFile {
  std::string name;  // file name inside the output folder
  std::string text;
};

// Every file of one run, in a fixed order; the text depends only on the family.
std::vector<OutputFile> emit_all(const Family& fam);

}  // namespace regdbgen
