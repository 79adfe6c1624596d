// Reader of the register description files (syntax in access/db/FORMAT.md).
#pragma once
#include <string>

#include "model.h"

namespace regdbgen {

// Appends the register blocks of one file to fam.regs; every refusal goes to d.
// `file` must stay alive as long as fam (use fam.files).
void parse_description(const std::string& file, const std::string& text, Family& fam, Diags& d);

}  // namespace regdbgen
