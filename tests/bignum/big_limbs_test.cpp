// The truncated products at the limb level: every form the processor may run (the vector lanes,
// the dispatching entry points) gives the column sums' result bit for bit, on every length from
// 1 to 80 limbs and the longest the work area holds, for the columns the big numbers keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/big_limbs.h"

namespace {

using namespace engine::limbs;

// Operands that stress different carries: random limbs, every bit set (the largest column
// sums), one limb set among zeros, and a top-heavy pattern (zeros under set high limbs).
enum class Fill { random, ones, single, top };

struct Operands {
    std::vector<std::uint64_t> a, b;
};

Operands make_operands(Fill fill, int n, std::mt19937_64& rng) {
    Operands o{std::vector<std::uint64_t>(n), std::vector<std::uint64_t>(n)};
    for (int i = 0; i < n; i++) {
        switch (fill) {
        case Fill::random: o.a[i] = rng(), o.b[i] = rng(); break;
        case Fill::ones: o.a[i] = o.b[i] = ~0ull; break;
        case Fill::single: o.a[i] = o.b[i] = 0; break;
        case Fill::top:
            o.a[i] = i >= n / 2 ? ~0ull : 0;
            o.b[i] = i >= n / 3 ? rng() | (1ull << 63) : 0;
            break;
        }
    }
    if (fill == Fill::single) {
        o.a[static_cast<std::size_t>(rng() % n)] = rng();
        o.b[static_cast<std::size_t>(rng() % n)] = ~0ull;
    }
    return o;
}

// The columns the fixed-point and float products keep (from near n - 1), and the ends.
std::vector<int> froms(int n) {
    std::vector<int> f = {0, 1, n - 2, n - 1, n, n + 1, 2 * n - 2, 2 * n - 1};
    std::vector<int> kept;
    for (int v : f)
        if (v >= 0 && v < 2 * n) kept.push_back(v);
    return kept;
}

using Mul = void (*)(std::uint64_t*, const std::uint64_t*, const std::uint64_t*, int, int);
using Square = void (*)(std::uint64_t*, const std::uint64_t*, int, int);

struct Form {
    const char* name;
    Mul mul;
    Square square;
    bool needs_lanes;
};

const Form forms[] = {
    {"lanes", mul_top64_lanes, square_top64_lanes, true},
    {"dispatched", mul_top64, square_top64, false},
};

std::vector<int> lengths() {
    std::vector<int> l;
    for (int n = 1; n <= 80; n++) l.push_back(n);
    // The longest lengths the scratch buffers are sized for.
    l.push_back(MAX_LIMBS / 2);
    l.push_back(MAX_LIMBS / 2 + 1);
    return l;
}

TEST(BigLimbs, EveryProductFormMatchesTheColumnSums) {
    std::mt19937_64 rng(0x11b5);
    const Fill fills[] = {Fill::random, Fill::ones, Fill::single, Fill::top};
    for (const Form& form : forms) {
        if (form.needs_lanes && !lanes_available()) {
            std::printf("(no AVX-512 IFMA here: the %s form is not run)\n", form.name);
            continue;
        }
        for (int n : lengths()) {
            for (Fill fill : fills) {
                for (int trial = 0; trial < (fill == Fill::random ? 4 : 1); trial++) {
                    const Operands o = make_operands(fill, n, rng);
                    for (int from : froms(n)) {
                        const std::size_t kept = static_cast<std::size_t>(2 * n - from);
                        // One limb beyond the kept ones catches a write past the end.
                        std::vector<std::uint64_t> want(kept + 1, 0x5a5a5a5a5a5a5a5aull), got(want);
                        mul_top64_columns(want.data(), o.a.data(), o.b.data(), n, from);
                        form.mul(got.data(), o.a.data(), o.b.data(), n, from);
                        ASSERT_EQ(got, want) << form.name << " product, n " << n << " from " << from << " fill "
                                             << static_cast<int>(fill);
                        square_top64_columns(want.data(), o.a.data(), n, from);
                        form.square(got.data(), o.a.data(), n, from);
                        ASSERT_EQ(got, want) << form.name << " square, n " << n << " from " << from << " fill "
                                             << static_cast<int>(fill);
                    }
                }
            }
        }
    }
}

// The column sums themselves against a plain schoolbook product: all of it from column 0, and
// from column n - 1 its top less at most the carry the dropped terms would give (below n).
TEST(BigLimbs, ColumnSumsAreTheTopOfTheFullProduct) {
    std::mt19937_64 rng(0xc01u);
    for (int n = 1; n <= 40; n++) {
        const Operands o = make_operands(Fill::random, n, rng);
        std::vector<std::uint64_t> full(2 * n + 1, 0);
        for (int i = 0; i < n; i++) {
            unsigned __int128 carry = 0;
            for (int j = 0; j < n; j++) {
                carry += static_cast<unsigned __int128>(o.a[i]) * o.b[j] + full[i + j];
                full[i + j] = static_cast<std::uint64_t>(carry);
                carry >>= 64;
            }
            full[i + n] = static_cast<std::uint64_t>(carry);
        }
        std::vector<std::uint64_t> top(2 * n);
        mul_top64_columns(top.data(), o.a.data(), o.b.data(), n, 0);
        EXPECT_TRUE(std::equal(top.begin(), top.end(), full.begin())) << "n " << n;

        const int from = n - 1;
        mul_top64_columns(top.data(), o.a.data(), o.b.data(), n, from);
        // full's top minus the truncated product, limb by limb.
        std::uint64_t borrow = 0, rest = 0, low = 0;
        for (int k = 0; k < 2 * n - from; k++) {
            const std::uint64_t f = full[from + k], t = top[k];
            const std::uint64_t d = f - t - borrow;
            borrow = (f < t || (f == t && borrow)) ? 1 : 0;
            if (k == 0) low = d;
            else rest |= d;
        }
        EXPECT_EQ(borrow, 0u) << "n " << n << ": the truncated product exceeds the full one";
        EXPECT_EQ(rest, 0u) << "n " << n;
        EXPECT_LT(low, static_cast<std::uint64_t>(n)) << "n " << n;
    }
}

}  // namespace
