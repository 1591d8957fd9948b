#pragma once
// `street-rescue save …`: support tools for the save file.
//   save dump FILE              print the record in the canonical dump format
//   save write DUMP.txt OUT.gd  write a record from such a dump (left-out fields: defaults)
//   save default OUT.gd         write a new record
// Errors: one line on stderr, status 1.
#include <ostream>
#include <string>
#include <vector>

namespace sr {

// `args` are the words after "save".
int saveToolMain(const std::vector<std::string>& args);
int saveToolMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sr
