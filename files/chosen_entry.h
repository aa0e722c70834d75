// What the selection dialogs do with the name chosen in engine/entry_files.h's dialog list:
// load it as the current formula, or read it as a parameter set.
#pragma once

namespace files {

// Make the chosen dialog name the current formula and load it: 1, or 0 after "Can't Parse
// that Formula" (the formula name is then empty).
int load_chosen_formula();
// Read the parameter set chosen in the dialog list of the current parameter file: the result
// flags of its options, or -1 when the file cannot be opened.
int read_chosen_parameter_set();

}  // namespace files
