// The help window on Qt: the HTML pages of the help folder in a text browser with links,
// back and forward, the contents and a search within the page. Commands 107, 109, 201 and F1
// open it at the contents, at "Using the help" and at the page of the current fractal type.
#pragma once

#include <string>

class QWidget;

namespace win::qt {

// Put the three help routines into the dialog table.
void install_help_window();

// The folder of the pages ("<data directory>help/"); a test may point it elsewhere.
std::string help_folder();
extern std::string help_folder_override;

// Show the window at a page relative to the help folder ("index.html"). 1 shown, 0 when the
// page is missing (after a message naming it).
int show_help_page(const std::string& page);
// The page F1 opens: that of the current type, or the type list when the type has none.
std::string reference_page();

// The window, once it has been shown (nullptr before).
QWidget* help_window();

}  // namespace win::qt
