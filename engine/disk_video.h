// The disk-video store: a large virtual pixel array (rows x row size bytes) in a disk handle,
// reached through a small block cache. It holds the 16-bit potential, the targa output of the
// 3D transform or the inverse-Julia point queue; one store exists at a time.
#pragma once

#include <cstdint>
#include <string>

namespace files {

constexpr int DISK_BLOCK = 2048;           // pixels per cache block and bytes per file piece

// 0 started, -1 no memory or disk space, -2 interrupted while clearing.
int start_disk(long row_size, long rows, int colours);
// The 16-bit potential store: image width x twice the image height (fraction bytes below).
int start_potential_disk();
// The targa store: 3 x image width x image height, backed by the targa file itself.
int start_targa_disk(const std::string& file, int header_length);
// The inverse-Julia queue: one row of 8 x capacity bytes.
int start_queue_disk(long capacity);
void end_disk();
bool disk_active();
bool disk_holds_potential();       // the store is the 16-bit potential store

// Out-of-range pixels read as 0 and ignore writes.
int read_disk(long column, long row);
void write_disk(long column, long row, int byte);
// Pixel c of a targa row: blue, green, red at columns 3c, 3c + 1, 3c + 2.
void read_disk_rgb(long column, long row, int* red, int* green, int* blue);
void write_disk_rgb(long column, long row, int red, int green, int blue);
// Runs within one block (offset AND 2047 + length <= 2048): 1 done, 0 refused.
int copy_to_disk(long offset, int length, const uint8_t* source);
int copy_from_disk(long offset, int length, uint8_t* target);

// Write every changed block and the I/O buffer to the backing file now.
void flush_disk();

// Test hooks: the cache size in KB (0 = chosen by the trial allocations), and counts of the
// blocks written back and read from the packed file.
extern int disk_cache_kb;
struct DiskCounters {
    long blocks_written = 0;
    long blocks_read = 0;
};
extern DiskCounters disk_counters;
// Pixels per packed byte of the running store (1, 2, 4 or 8) and its disk handle.
int disk_pixels_per_byte();
int disk_handle();

}  // namespace files
