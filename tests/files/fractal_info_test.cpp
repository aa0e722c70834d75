// The information record's file layout: 504 bytes, fields at their offsets, little-endian.
#include <gtest/gtest.h>

#include <cstring>

#include "files/fractal_info.h"

namespace {

using files::FractalInfo;

// Copies the bytes out instead of casting the pointer, because offsets such as 12 and 394 are not
// aligned for a double. The result takes the host's byte order, so the little-endian layout checks
// out on a little-endian host.
template <typename T> T at(const unsigned char* bytes, int offset) {
    T v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

// Sets fields to distinct values, packs them and reads the raw bytes at fixed offsets. It then
// unpacks and packs again to show that nothing is lost on the way back.
TEST(FractalInfoRecord, FieldsSitAtTheirOffsets) {
    FractalInfo info{};
    // Eight bytes take the seven letters and the terminating null.
    std::memcpy(info.info_id, "Fractal", 8);
    info.iterations = 150;
    info.fractal_type = 1;
    info.xmin = -2.5;
    info.version = 15;
    info.outside = -3;
    info.x3rd = 0.125;
    info.stdcalcmode = 'g';
    info.tot_extend_len = 521;
    info.trigndx[2] = 7;
    info.faspect = 0.75f;
    info.release = 2002;
    info.dparm[5] = 9.5;
    info.bailout = 123456;
    info.iterations32 = 100000;
    info.closeprox = 0.01;
    info.nobof = 1;
    info.deepzoom = 1;
    // The last element: offset 502 plus two bytes ends exactly at 504.
    info.future[16] = 5;

    unsigned char bytes[files::FRACTAL_INFO_SIZE];
    ASSERT_EQ(files::pack_information_record(info, bytes), files::FRACTAL_INFO_SIZE);
    // Doubles hold the integer, float and double fields alike without changing the values used
    // here, so one table serves them all.
    struct Check { int offset; double expected; double got; };
    const Check checks[] = {
        {8, 150, (double)at<int16_t>(bytes, 8)},         {10, 1, (double)at<int16_t>(bytes, 10)},
        {12, -2.5, at<double>(bytes, 12)},               {76, 15, (double)at<int16_t>(bytes, 76)},
        {182, -3, (double)at<int16_t>(bytes, 182)},      {184, 0.125, at<double>(bytes, 184)},
        {200, 'g', (double)bytes[200]},                  {204, 521, (double)at<int32_t>(bytes, 204)},
        {220, 7, (double)bytes[220]},                    {244, 0.75, (double)at<float>(bytes, 244)},
        {250, 2002, (double)at<int16_t>(bytes, 250)},    {394, 9.5, at<double>(bytes, 394)},
        {402, 123456, (double)at<int32_t>(bytes, 402)},  {408, 100000, (double)at<int32_t>(bytes, 408)},
        {458, 0.01, at<double>(bytes, 458)},             {466, 1, (double)at<int16_t>(bytes, 466)},
        {468, 1, (double)at<int16_t>(bytes, 468)},       {502, 5, (double)at<int16_t>(bytes, 502)},
    };
    for (const Check& c : checks) EXPECT_EQ(c.got, c.expected) << "offset " << c.offset;
    EXPECT_EQ(std::memcmp(bytes, "Fractal\0", 8), 0);

    FractalInfo back{};
    ASSERT_EQ(files::unpack_information_record(bytes, back), files::FRACTAL_INFO_SIZE);
    unsigned char again[files::FRACTAL_INFO_SIZE];
    files::pack_information_record(back, again);
    // Comparing packed bytes also covers fields without a row in the table, and struct padding
    // plays no part.
    EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);
    EXPECT_EQ(back.closeprox, 0.01);
    EXPECT_EQ(back.trigndx[2], 7);
}

}  // namespace
