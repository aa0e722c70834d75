// The plain every-pixel loop the drawing modes are measured against: z -> z^2 + c for every
// pixel of an 800 x 600 window, with the escape test and iteration limit morvalen uses, the
// counts stored in a colour-index buffer. Usage:
//   plain_loop mandel|julia xmin xmax ymin ymax maxiter [cx cy]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: plain_loop mandel|julia xmin xmax ymin ymax maxiter [cx cy]\n");
        return 2;
    }
    const bool julia = std::strcmp(argv[1], "julia") == 0;
    const double xmin = std::atof(argv[2]), xmax = std::atof(argv[3]);
    const double ymin = std::atof(argv[4]), ymax = std::atof(argv[5]);
    const int maxit = std::atoi(argv[6]);
    const double jx = argc > 7 ? std::atof(argv[7]) : 0, jy = argc > 8 ? std::atof(argv[8]) : 0;
    const int width = 800, height = 600;
    const double dx = (xmax - xmin) / (width - 1), dy = (ymax - ymin) / (height - 1);
    std::vector<uint16_t> cells((size_t)width * height);
    unsigned long sum = 0;
    for (int row = 0; row < height; row++) {
        for (int col = 0; col < width; col++) {
            const double px = xmin + col * dx, py = ymax - row * dy;
            const double cx = julia ? jx : px, cy = julia ? jy : py;
            double x = px, y = py, x2 = x * x, y2 = y * y;
            int iter = julia ? -1 : 0;
            while (++iter < maxit) {
                y = 2.0 * x * y + cy;
                x = x2 - y2 + cx;
                x2 = x * x;
                y2 = y * y;
                if (x2 + y2 > 4) break;
            }
            cells[(size_t)row * width + col] = (uint16_t)(iter >= maxit ? 1 : iter % 255 + 1);
            sum += (unsigned)iter;
        }
    }
    std::printf("%lu\n", sum);
    return 0;
}
