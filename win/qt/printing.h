// Printing on Qt: the print dialog, the abort dialog "Printabort" and the page.
#pragma once

namespace win::qt {

// The main loop's print step: Qt's print dialog (a PDF file is one of its printers), then the
// displayed image on one page, sized by the print size rule, at the page's top-left corner.
void print_image();

}  // namespace win::qt
