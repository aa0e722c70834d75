// The image buffer: the colour-index store and the 24-bit display bitmap, and the pixel
// access every image producer uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {

// Any side from 1 pixel (one point of the plane) to the largest a GIF file can hold; memory
// is the real limit.
constexpr int MIN_IMAGE_SIZE = 1;
constexpr int MAX_IMAGE_SIZE = 65535;
constexpr int IMAGE_MARGIN = 60;   // extra rows and columns allocated around the image

// A zero-filled block of cells taken from the system in one piece. Zero pages cost nothing
// until written, and a request that cannot be had is refused, not thrown.
template <typename T>
class CellBlock {
public:
    CellBlock() = default;
    CellBlock(const CellBlock&) = delete;
    CellBlock& operator=(const CellBlock&) = delete;
    ~CellBlock() { std::free(cells_); }
    // False (and the block unchanged) when the memory cannot be had.
    bool allocate(size_t count) {
        T* fresh = count ? static_cast<T*>(std::calloc(count, sizeof(T))) : nullptr;
        if (count && !fresh) return false;
        std::free(cells_);
        cells_ = fresh, count_ = count;
        return true;
    }
    void release() { std::free(cells_), cells_ = nullptr, count_ = 0; }
    void swap(CellBlock& other) { std::swap(cells_, other.cells_), std::swap(count_, other.count_); }
    void clear() { if (cells_) std::memset(cells_, 0, count_ * sizeof(T)); }
    T& operator[](size_t i) { return cells_[i]; }
    const T& operator[](size_t i) const { return cells_[i]; }
    T* data() { return cells_; }
    const T* data() const { return cells_; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

private:
    T* cells_ = nullptr;
    size_t count_ = 0;
};

// A vector allocator that leaves the cells of a resize unset: for scratch cells that their
// user writes before it reads them. Large blocks then come as untouched pages, which cost
// nothing until used, where a zero fill would touch them all at once.
template <typename T>
struct UnsetCells : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UnsetCells<U>;
    };
    UnsetCells() = default;
    template <typename U>
    UnsetCells(const UnsetCells<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) { ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...); }
};

struct ImageBuffer {
    int width = 800;               // pixels
    int height = 600;
    int colours = 256;             // number of colours
    int colour_mask = 255;         // colours - 1
    int stride = 0;                // cells per store row: width rounded up to 4, + 60
    int rows = 0;                  // rows allocated: height + 60
    int bitmap_row_bytes = 0;      // bytes per bitmap row, a multiple of 4
    CellBlock<uint16_t> store;     // colour-index store, rows top-down
    // Display bitmap: blue, green, red; rows bottom-up. A program that shows nothing keeps
    // none (keep_display off): the store is all that saving needs.
    CellBlock<uint8_t> bitmap;
    bool keep_display = true;
    bool fresh = false;            // the buffers are as allocated: all zero
    long allocations = 0;          // buffers taken so far
    std::vector<uint8_t> stale_rows;  // per row: written since the bitmap was last brought up to date
    bool any_stale = false;
    // Scratch cells for a drawing mode that keeps a state per pixel (solid guessing), one per
    // pixel, unset until that mode writes them. Allocated with the image, so that a refusal
    // comes at once; only for sizes that mode can draw (the coordinate grid's).
    std::vector<uint16_t, UnsetCells<uint16_t>> work_plane;
    int put_count = 0;             // put_pixel calls since the last refresh test
    long last_refresh = 0;         // wall-clock second of the last refresh
    bool pixel_by_pixel = false;   // refresh on every pixel
    bool zoom_dragging = false;    // a zoom box is being dragged: no refresh
};
extern ImageBuffer image;

// Allocate the buffers zero-filled for a width x height image (sides clamped to
// MIN_IMAGE_SIZE..MAX_IMAGE_SIZE). 0, or -1 with the no-memory message when the buffers cannot
// be had; the image is then left as it was.
int allocate_image(int width, int height);
// The bytes the buffers of a width x height image take (what allocate_image asks for).
size_t image_bytes(int width, int height);
// Buffers larger than this are refused (0: the machine's physical memory). A request the
// system would grant only on paper would end the run when the pages are first written.
extern size_t image_memory_ceiling;
void clear_image();

void put_pixel(int x, int y, int colour);
int get_pixel(int x, int y);
void put_row(int row, int first, int last, const uint8_t* colours);
// Columns first..last of a row in one colour (stored as put_row would store it).
void put_run(int row, int first, int last, int colour);
void get_row(int row, int first, int last, uint16_t* out);
// Bring the display bitmap up to date with the store: the rows written since the last time.
void sync_display();
// sync_display, then ask the front end to repaint the rows it brought up to date.
void show_changed_rows();
// The display bitmap, up to date: what painting, the clipboard, printing and export show
// (nullptr when none is kept).
const uint8_t* display_bitmap();
// Recompute the whole display bitmap from the store (after a palette change).
void rebuild_display();

// The stored colour of a pixel with all 16 bits (for tests and savers that need it).
inline int stored_colour(int x, int y) { return image.store[(size_t)y * image.stride + x]; }

}  // namespace engine
