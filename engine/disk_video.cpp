// The disk-video store: block cache with hash buckets and clock replacement, packing of
// pixels into the backing file by colour count, write-back in forward runs, and the start
// operations of its three users.
#include "engine/disk_video.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/settings.h"
#include "engine/memory_handles.h"

namespace files {

int disk_cache_kb = 0;
DiskCounters disk_counters;

constexpr int HASH_BUCKETS = 32;
// Links are entry indexes, so the cache must hold fewer entries than this.
constexpr uint32_t END_OF_CHAIN = 0xFFFF;
constexpr int32_t NO_PIXEL_OFFSET = 100000000;  // beyond every pixel: unused entries, targa high water
constexpr unsigned CHANGED = 1, RECENTLY_USED = 2;
constexpr int CACHE_ENTRY_BYTES = 2060;

struct CacheEntry {
    int32_t offset;                // pixel offset of the block's first pixel
    uint8_t pixel[DISK_BLOCK];     // one pixel per byte whatever the packing
    uint32_t link;                 // next entry of the bucket's chain, END_OF_CHAIN
    unsigned flags;
};

struct DiskVideo {
    bool active = false;
    long row_size = 0, rows = 0;
    int header_length = 0;
    bool targa = false;
    std::string targa_file;
    int pixel_shift = 0;
    int handle = 0;
    CacheEntry* cache = nullptr;
    int entries = 0;
    uint32_t* hash = nullptr;
    int clock = 0;
    // The entry holding current_block. Repeated accesses to one block skip the lookup, which works
    // because a running store reassigns entries only in find_load_cache, and that updates both
    // fields.
    int current_entry = 0;
    long current_block = -1;
    long high_water = -1;
    long current_row = -1, row_base = 0;
    uint8_t* io = nullptr;         // DISK_BLOCK bytes of the packed file
    // The file block now in io, or -1 when io holds none, so that the first io_switch reads
    // without writing anything out.
    long io_block = -1;
    int io_pos = 0;
    // The pixel offset whose packed bytes come next at the I/O position, so loading that block
    // needs no seek; -1 after writes have moved the position.
    long sequential = -1;
    bool potential = false;
};
static DiskVideo dv;

bool disk_active() { return dv.active; }
bool disk_holds_potential() { return dv.active && dv.potential; }
int disk_pixels_per_byte() { return 1 << dv.pixel_shift; }
int disk_handle() { return dv.handle; }

// ---------------------------------------------------------------------------------------------
// Packed file access through the I/O buffer

static void io_switch(long block) {
    // This buffer has no changed mark, so its block goes back on every switch, and it must go
    // before the read overwrites it.
    if (dv.io_block >= 0) move_to_memory(dv.io, DISK_BLOCK, 1, dv.io_block, dv.handle);
    move_from_memory(dv.io, DISK_BLOCK, 1, block, dv.handle);
    dv.io_block = block;
}

static void mem_seek(long packed_offset) {
    const long q = packed_offset + dv.header_length;
    if (q / DISK_BLOCK != dv.io_block) io_switch(q / DISK_BLOCK);
    dv.io_pos = (int)(q & (DISK_BLOCK - 1));
}

static int mem_getc() {
    // The switch waits until another byte is wanted, so finishing exactly at the end of a block
    // does not touch the one after it.
    if (dv.io_pos >= DISK_BLOCK) {
        io_switch(dv.io_block + 1);
        dv.io_pos = 0;
    }
    return dv.io[dv.io_pos++];
}

static void mem_putc(int byte) {
    if (dv.io_pos >= DISK_BLOCK) {
        io_switch(dv.io_block + 1);
        dv.io_pos = 0;
    }
    dv.io[dv.io_pos++] = (uint8_t)byte;
}

// ---------------------------------------------------------------------------------------------
// The cache

static int bucket(long offset) { return (int)((offset / DISK_BLOCK) % HASH_BUCKETS); }

static CacheEntry* find_cached(long offset) {
    // write_cache_run probes below the start of the store, where bucket would give a negative
    // index.
    if (offset < 0) return nullptr;
    for (uint32_t i = dv.hash[bucket(offset)]; i != END_OF_CHAIN; i = dv.cache[i].link)
        if (dv.cache[i].offset == offset) return &dv.cache[i];
    return nullptr;
}

static void write_block(CacheEntry& e) {
    const int shift = dv.pixel_shift;
    const uint8_t* p = e.pixel;
    if (shift == 0) {
        for (int i = 0; i < DISK_BLOCK; i++) mem_putc(p[i]);
    } else {
        // A shift of 2 packs four 2-bit pixels into a byte, the first in the highest bits: 1, 2,
        // 3, 0 become 0x6C. Bits above the mask are lost.
        const int per_byte = 1 << shift, bits = 8 >> shift, mask = (1 << bits) - 1;
        for (int i = 0; i < DISK_BLOCK; i += per_byte) {
            int byte = 0;
            for (int k = 0; k < per_byte; k++) byte = (byte << bits) | (p[i + k] & mask);
            mem_putc(byte);
        }
    }
    e.flags &= ~CHANGED;
    disk_counters.blocks_written++;
}

static void read_block(CacheEntry& e) {
    const int shift = dv.pixel_shift;
    uint8_t* p = e.pixel;
    if (shift == 0) {
        for (int i = 0; i < DISK_BLOCK; i++) p[i] = (uint8_t)mem_getc();
    } else {
        const int per_byte = 1 << shift, bits = 8 >> shift, mask = (1 << bits) - 1;
        for (int i = 0; i < DISK_BLOCK; i += per_byte) {
            const int byte = mem_getc();
            for (int k = 0; k < per_byte; k++) p[i + k] = (uint8_t)((byte >> (8 - bits * (k + 1))) & mask);
        }
    }
    disk_counters.blocks_read++;
}

static bool is_changed(const CacheEntry* e) { return e != nullptr && (e->flags & CHANGED); }

// Changed blocks go back in file order: from the lowest changed block within four below,
// then onwards across gaps of up to three blocks.
static void write_cache_run(CacheEntry* entry) {
    CacheEntry* start = entry;
    for (int k = 1; k <= 4; k++) {
        CacheEntry* below = find_cached(start->offset - (long)k * DISK_BLOCK);
        if (is_changed(below)) {
            start = below;
            // The search starts again from the block just found, the loop step making k 1, so it
            // can descend through several gaps.
            k = 0;
        }
    }
    CacheEntry* e = start;
    for (;;) {
        // One seek serves a run of adjacent blocks, since write_block leaves the position at the
        // start of the next.
        mem_seek(e->offset >> dv.pixel_shift);
        for (;;) {
            write_block(*e);
            CacheEntry* next = find_cached(e->offset + DISK_BLOCK);
            if (!is_changed(next)) break;
            e = next;
        }
        CacheEntry* ahead = nullptr;
        // The inner loop has just ruled out distance 1. Reaching as far as the downward search did
        // ensures that the pass gets back up to the entry it was called for.
        for (int j = 2; j <= 4 && ahead == nullptr; j++) {
            CacheEntry* candidate = find_cached(e->offset + (long)j * DISK_BLOCK);
            if (is_changed(candidate)) ahead = candidate;
        }
        if (ahead == nullptr) break;
        e = ahead;
    }
    dv.sequential = -1;
}

// Finds the chain through the entry's old offset, so it must run before that offset is replaced.
// Walking the links by address treats the bucket head like any other link.
static void unlink_entry(int index) {
    CacheEntry& e = dv.cache[index];
    uint32_t* link = &dv.hash[bucket(e.offset)];
    while (*link != END_OF_CHAIN && *link != (uint32_t)index) link = &dv.cache[*link].link;
    if (*link == (uint32_t)index) *link = e.link;
}

static void find_load_cache(long offset) {
    dv.current_block = offset;
    for (uint32_t i = dv.hash[bucket(offset)]; i != END_OF_CHAIN; i = dv.cache[i].link) {
        if (dv.cache[i].offset == offset) {
            dv.current_entry = (int)i;
            dv.cache[i].flags |= RECENTLY_USED;
            return;
        }
    }
    // The clock: the first entry not used since the hand last passed it.
    do {
        // Passing a marked entry clears its mark, so a second round finds a victim even when all
        // were in use or there is just one entry.
        if (++dv.clock >= dv.entries) dv.clock = 0;
        if (!(dv.cache[dv.clock].flags & RECENTLY_USED)) break;
        dv.cache[dv.clock].flags &= ~RECENTLY_USED;
    } while (true);
    const int v = dv.clock;
    CacheEntry& e = dv.cache[v];
    if (e.flags & CHANGED) write_cache_run(&e);
    unlink_entry(v);
    e.flags = RECENTLY_USED;
    e.offset = (int32_t)offset;
    // No block this high was loaded before, so its pixels are still zero and the read is spared.
    // It is not marked changed: evicted untouched, it is later read back from the zeros that
    // start_store wrote.
    if (offset > dv.high_water) {
        dv.high_water = offset;
        std::memset(e.pixel, 0, sizeof e.pixel);
    } else {
        if (offset != dv.sequential) mem_seek(offset >> dv.pixel_shift);
        dv.sequential = offset + DISK_BLOCK;
        read_block(e);
    }
    const int b = bucket(offset);
    e.link = dv.hash[b];
    dv.hash[b] = (uint32_t)v;
    dv.current_entry = v;
}

// ---------------------------------------------------------------------------------------------
// Start and end

static bool trial_kb(long kb) {
    void* p = std::malloc((size_t)kb * 1024);
    std::free(p);
    return p != nullptr;
}

void flush_disk() {
    if (dv.cache == nullptr || dv.handle == 0) return;
    for (int i = 0; i < dv.entries; i++)
        if (dv.cache[i].flags & CHANGED) write_cache_run(&dv.cache[i]);
    // The last packed bytes may still be in io alone, so it goes out after the cache entries.
    if (dv.io_block >= 0) move_to_memory(dv.io, DISK_BLOCK, 1, dv.io_block, dv.handle);
}

// Also serves a failed start, when pointers may be null and the handle 0. Only a targa store is
// flushed, which needs the handle and buffers and so comes first; other stores lose their
// contents.
void end_disk() {
    if (dv.targa) flush_disk();
    if (dv.handle != 0) memory_release(dv.handle);
    std::free(dv.hash);
    std::free(dv.cache);
    std::free(dv.io);
    dv = DiskVideo{};
}

// A running store is ended first (written back when it is the targa store).
static int start_store(long row_size, long rows, int colours, bool targa, const std::string& file, int header) {
    if (dv.active || dv.cache != nullptr) end_disk();
    dv.targa = targa;
    dv.header_length = targa ? header : 0;
    dv.targa_file = file;
    dv.high_water = dv.sequential = dv.current_block = dv.current_row = -1;

    if (targa) {
        dv.pixel_shift = 0;
    } else {
        dv.pixel_shift = 3;
        // Two colours leave 3 (eight pixels a byte), 4 leave 2, 16 leave 1 and 256 leave 0.
        for (int c : {2, 4, 16})
            if (c < colours) dv.pixel_shift--;
    }

    long kb = 3;
    if (disk_cache_kb > 0) {
        kb = disk_cache_kb;
    } else if (engine::run_opts.debugflag == engine::DEBUG_SMALL_CACHE) {
        kb = 4;
    } else {
        // Each size is tried with room to spare: 64 KB by asking for 97, 20 KB by asking for 40.
        // If even the last try fails, kb stays 3, enough for one entry.
        for (long s = 64; s >= 4; s--)
            if (trial_kb(s >= 33 ? s + 33 : 2 * s)) {
                kb = s;
                break;
            }
    }
    const long bytes = kb * 1024 - (kb == 64 ? 1 : 0);
    dv.entries = (int)(bytes / CACHE_ENTRY_BYTES);
    if (dv.entries < 1) dv.entries = 1;
    dv.cache = static_cast<CacheEntry*>(std::malloc(sizeof(CacheEntry) * (size_t)dv.entries));
    dv.hash = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * HASH_BUCKETS));
    dv.io = static_cast<uint8_t*>(std::calloc(DISK_BLOCK, 1));
    if (dv.cache == nullptr || dv.hash == nullptr || dv.io == nullptr) {
        engine::stop_message(0, "*** insufficient free memory for cache buffers ***");
        end_disk();
        return -1;
    }
    for (int b = 0; b < HASH_BUCKETS; b++) dv.hash[b] = END_OF_CHAIN;
    for (int i = 0; i < dv.entries; i++) {
        CacheEntry& e = dv.cache[i];
        e.flags = 0;
        // Each unused entry gets an offset of its own and sits in a real chain, so unlink_entry
        // works on its first replacement just as on later ones.
        e.offset = NO_PIXEL_OFFSET + DISK_BLOCK * (i + 1);
        const int b = bucket(e.offset);
        e.link = dv.hash[b];
        dv.hash[b] = (uint32_t)i;
    }
    dv.clock = 0;
    dv.row_size = row_size;
    dv.rows = rows;
    dv.active = true;

    // Whole packed blocks; a store smaller than one packed block still gets one.
    const long long pixels = (long long)row_size * rows + dv.header_length;
    // The cache moves DISK_BLOCK pixels at a time, so pixels are rounded up before packing.
    // Without a header, one and a half blocks of 2-colour pixels become two, pack into a quarter
    // block and still take one.
    const long long rounded = (pixels + DISK_BLOCK - 1) / DISK_BLOCK * DISK_BLOCK;
    const long long packed = rounded >> dv.pixel_shift;
    const long blocks = (long)((packed + DISK_BLOCK - 1) / DISK_BLOCK);

    if (dv.targa) {
        // The header is read before memory_alloc and written through the handle afterwards. A file
        // that does not open leaves the zeros of calloc, and a short one is padded with zeros.
        FILE* f = std::fopen(dv.targa_file.c_str(), "rb");
        if (f != nullptr) {
            const size_t got = std::fread(dv.io, 1, (size_t)dv.header_length, f);
            std::memset(dv.io + got, 0, (size_t)(DISK_BLOCK - (long)got));
            std::fclose(f);
        }
        disk_handle_file = dv.targa_file;
    }
    dv.handle = row_size > 0 && rows > 0 ? memory_alloc(DISK_BLOCK, blocks, HANDLE_DISK) : 0;
    disk_handle_file.clear();
    if (dv.handle == 0) {
        engine::stop_message(0, "*** insufficient free memory/disk space ***");
        end_disk();
        return -1;
    }
    if (dv.targa) {
        if (dv.header_length > 0) move_to_memory(dv.io, dv.header_length, 1, 0, dv.handle);
    } else {
        // find_load_cache relies on these zeros. An event can cancel the clearing, which ends the
        // store and returns -2, distinct from the -1 of a failed allocation.
        for (long b = 0; b < blocks; b++) {
            set_memory(0, DISK_BLOCK, 1, b, dv.handle);
            if (engine::poll_events(false) != 0 &&
                engine::stop_message(engine::STOP_CANCEL, "Disk Video initialization interrupted:\n") == -1) {
                end_disk();
                return -2;
            }
        }
    }
    dv.io_block = -1;
    return 0;
}

int start_disk(long row_size, long rows, int colours) { return start_store(row_size, rows, colours, false, "", 0); }

int start_potential_disk() {
    engine::temporary_message("clearing 16bit pot work area");
    // The store holds whole bytes (colours and fractions, 16-bit plasma values) whatever
    // the colour count: packed pixels would lose their high bits.
    const int result = start_disk(engine::image.width, 2L * engine::image.height, 256);
    engine::clear_temporary_message();
    if (result == 0) dv.potential = true;
    return result;
}

int start_targa_disk(const std::string& file, int header_length) {
    // The header passes through io, which holds DISK_BLOCK bytes, hence the upper limit.
    const int header = header_length < 0 ? 0 : header_length > DISK_BLOCK ? DISK_BLOCK : header_length;
    const int result =
        start_store(3L * engine::image.width, engine::image.height, engine::image.colours, true, file, header);
    // Puts the blocks under the high water mark, so they are read from the file instead of being
    // taken as zero.
    if (result == 0) dv.high_water = NO_PIXEL_OFFSET;
    return result;
}

// A single row makes the column equal to the offset, with 8 bytes per unit of capacity; 256
// colours keep each byte whole.
int start_queue_disk(long capacity) {
    return start_disk(8 * capacity, 1, 256);
}

// ---------------------------------------------------------------------------------------------
// Pixel access

// The cache byte of a pixel, nullptr when it lies outside the store.
static uint8_t* locate(long column, long row) {
    if (!dv.active || row < 0 || column < 0) return nullptr;
    // The row limit is tested only when the row changes, since current_row has already passed it;
    // row_base saves the multiplication within a row.
    if (row != dv.current_row) {
        if (row >= dv.rows) return nullptr;
        dv.current_row = row;
        dv.row_base = row * dv.row_size;
    }
    if (column >= dv.row_size) return nullptr;
    const long p = dv.row_base + column;
    const long block = p & ~(long)(DISK_BLOCK - 1);
    if (block != dv.current_block) find_load_cache(block);
    return &dv.cache[dv.current_entry].pixel[p & (DISK_BLOCK - 1)];
}

int read_disk(long column, long row) {
    const uint8_t* p = locate(column, row);
    return p != nullptr ? *p : 0;
}

void write_disk(long column, long row, int byte) {
    uint8_t* p = locate(column, row);
    // An equal byte leaves the block unmarked and spares a write-back. In a packed store the
    // cached byte keeps all eight bits until it is written out and read again.
    if (p == nullptr || *p == (uint8_t)byte) return;
    *p = (uint8_t)byte;
    dv.cache[dv.current_entry].flags |= CHANGED;
}

void read_disk_rgb(long column, long row, int* red, int* green, int* blue) {
    *blue = read_disk(3 * column, row);
    *green = read_disk(3 * column + 1, row);
    *red = read_disk(3 * column + 2, row);
}

// Targa pixels are stored blue, green, red. Each component is a column of its own, so pixel 10
// takes columns 30 to 32.
void write_disk_rgb(long column, long row, int red, int green, int blue) {
    write_disk(3 * column, row, blue);
    write_disk(3 * column + 1, row, green);
    write_disk(3 * column + 2, row, red);
}

// A run must lie inside one block, because the copies touch a single cache entry. The offset
// counts from the start of the store, as row * row_size + column.
static bool run_fits(long offset, int length) {
    return dv.active && offset >= 0 && length >= 0 && (offset & (DISK_BLOCK - 1)) + length <= DISK_BLOCK &&
           offset + length <= dv.row_size * dv.rows;
}

int copy_to_disk(long offset, int length, const uint8_t* source) {
    if (!run_fits(offset, length)) return 0;
    const long block = offset & ~(long)(DISK_BLOCK - 1);
    if (block != dv.current_block) find_load_cache(block);
    CacheEntry& e = dv.cache[dv.current_entry];
    std::memcpy(e.pixel + (offset & (DISK_BLOCK - 1)), source, (size_t)length);
    e.flags |= CHANGED;
    return 1;
}

int copy_from_disk(long offset, int length, uint8_t* target) {
    if (!run_fits(offset, length)) return 0;
    const long block = offset & ~(long)(DISK_BLOCK - 1);
    if (block != dv.current_block) find_load_cache(block);
    // The block keeps its changed mark: the rest of it may not have been written back yet.
    std::memcpy(target, dv.cache[dv.current_entry].pixel + (offset & (DISK_BLOCK - 1)), (size_t)length);
    return 1;
}

}  // namespace files
