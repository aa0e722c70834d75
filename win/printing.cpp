// The print size rule and the abort dialog's placement.
#include "win/printing.h"

namespace win {

// Holds the printing flags and does the arithmetic for the image's size on the page and a dialog's
// position on the screen.
Printing printing;

PrintSize print_size(int page_width, int page_height, int image_width, int image_height) {
    PrintSize size{page_width, page_height};
    if (page_width <= 0 || page_height <= 0 || image_width <= 0 || image_height <= 0) return size;
    const float r = ((float)page_height / (float)page_width) * ((float)image_width / (float)image_height);
    // A 2000 x 3000 page with an 800 x 400 image gives r = 1.5 * 2 = 3, so the height becomes
    // 1000.
    if (r > 1) size.height = (int)((float)page_height / r);
    else if (r < 1) size.width = (int)((float)page_width * r);
    return size;
}

Point centre_on_main_window(Point client_centre, int dialog_width, int dialog_height, int dx, int dy,
                            int screen_width, int screen_height) {
    Point p{client_centre.x - dialog_width / 2 + dx, client_centre.y - dialog_height / 2 + dy};
    if (p.x < 0) p.x = 0;
    if (p.y < 0) p.y = 0;
    // Applied after the test against 0, so a dialog wider than the screen gets a negative x.
    if (p.x + dialog_width > screen_width) p.x = screen_width - dialog_width;
    if (p.y + dialog_height > screen_height) p.y = screen_height - dialog_height;
    return p;
}

}  // namespace win
