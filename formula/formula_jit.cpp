// The translation of a floating-point section of steps into x86-64 machine code (SSE2 and the
// SSE3 add-subtract): a complex value is one register (real part low, imaginary part high),
// every operation computes each part with the same IEEE operations in the same order as the
// runner's arithmetic, so the results are the same bits.
#include "formula/formula_jit.h"

#include "formula/machine.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__x86_64__) && defined(__unix__)
#include <sys/mman.h>
#define FORMULA_JIT 1
#endif

namespace formula {

#if FORMULA_JIT

namespace {

using engine::Complex;

// Registers: z in the first (in and out), the answer out in the second, scratch registers,
// then the stack entries 0..SLOT_REGS-1; deeper entries stay in memory. The code changes no
// register from xmm12 on: the caller keeps its own values there over the call.
constexpr int Z_REG = 0, ANSWER_REG = 1;
constexpr int T0 = 2, T1 = 3, T2 = 4, T3 = 5, T4 = 6;
constexpr int SLOT_REG0 = 7, SLOT_REGS = 5;
constexpr int KEPT_REG0 = 12, KEPT_REGS = 4;
constexpr int ENTRY = 2;
// The code is entered with the stack aligned to 16 bytes and its return address in r11 (at
// offset ENTRY), or called as a function at offset 0, which takes the return address off the
// stack into r11: so the loop's call stores nothing on the stack. The frame keeps xmm12-15
// and r11 over the routines the code calls.
constexpr int FRAME = 16 * KEPT_REGS + 16;
constexpr int R11_AT = 16 * KEPT_REGS;

// (1, 0): the value of a true comparison, masked into place; the sign bits of both parts.
alignas(16) const double truth_one[2] = {1.0, 0.0};
alignas(16) const uint64_t sign_bits[2] = {0x8000000000000000ull, 0x8000000000000000ull};
alignas(16) const uint64_t abs_bits[2] = {0x7fffffffffffffffull, 0x7fffffffffffffffull};
// Fixed point: the bound of a product, the low 32-bit lane, and the scale's constants.
alignas(16) const double fixed_limit[2] = {2147483647.0, 2147483647.0};
alignas(16) const uint32_t low_lane[4] = {0xffffffffu, 0, 0, 0};
struct FixedConstants {
    alignas(16) double inverse_fudge[2];
    alignas(16) int32_t truth[4];  // a true comparison: (fudge, 0)
};
FixedConstants fixed_constants;

struct Emitter {
    std::vector<uint8_t> code;

    void byte(unsigned b) { code.push_back((uint8_t)b); }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) byte((v >> (8 * i)) & 0xff);
    }
    void u64(uint64_t v) {
        for (int i = 0; i < 8; ++i) byte((unsigned)(v >> (8 * i)) & 0xff);
    }
    // prefix [REX] 0F op modrm: a register-to-register instruction on xmm registers.
    void rr(unsigned prefix, unsigned op, int dst, int src) {
        if (prefix) byte(prefix);
        if (dst >= 8 || src >= 8) byte(0x40 | (dst >= 8 ? 4 : 0) | (src >= 8 ? 1 : 0));
        byte(0x0f), byte(op), byte(0xc0 | ((dst & 7) << 3) | (src & 7));
    }
    // The same with the memory operand [rax].
    void rm(unsigned prefix, unsigned op, int reg) {
        if (prefix) byte(prefix);
        if (reg >= 8) byte(0x44);
        byte(0x0f), byte(op), byte((reg & 7) << 3);
    }
    void mov_rax(const void* p) { byte(0x48), byte(0xb8), u64((uint64_t)(uintptr_t)p); }
    void mov_rdi(const void* p) { byte(0x48), byte(0xbf), u64((uint64_t)(uintptr_t)p); }
    // A value on 16 bytes moves in one piece, else in its two parts: one access never spans
    // two cache lines.
    void load(int reg, const void* p) {
        mov_rax(p);
        if (((uintptr_t)p & 15) == 0) {
            rm(0x66, 0x10, reg);  // movupd reg, [rax]
            return;
        }
        rm(0xf2, 0x10, reg);                     // movsd reg, [rax]
        rm8(0x66, 0x16, reg), byte(8);           // movhpd reg, [rax + 8]
    }
    void store(const void* p, int reg) {
        mov_rax(p);
        if (((uintptr_t)p & 15) == 0) {
            rm(0x66, 0x11, reg);  // movupd [rax], reg
            return;
        }
        rm(0xf2, 0x11, reg);                     // movsd [rax], reg
        rm8(0x66, 0x17, reg), byte(8);           // movhpd [rax + 8], reg
    }
    // movups [rsp + offset], reg (op 0x11) or back (0x10).
    void frame(unsigned op, int reg, int offset) {
        if (reg >= 8) byte(0x44);
        byte(0x0f), byte(op), byte(0x44 | ((reg & 7) << 3)), byte(0x24), byte((unsigned)offset);
    }
    // [rax + disp8]: the displacement byte follows.
    void rm8(unsigned prefix, unsigned op, int reg) {
        if (prefix) byte(prefix);
        if (reg >= 8) byte(0x44);
        byte(0x0f), byte(op), byte(0x40 | ((reg & 7) << 3));
    }
    void movapd(int d, int s) {
        if (d != s) rr(0x66, 0x28, d, s);
    }
    void addpd(int d, int s) { rr(0x66, 0x58, d, s); }
    void mulpd(int d, int s) { rr(0x66, 0x59, d, s); }
    void subpd(int d, int s) { rr(0x66, 0x5c, d, s); }
    void xorpd(int d, int s) { rr(0x66, 0x57, d, s); }
    void andpd(int d, int s) { rr(0x66, 0x54, d, s); }
    void unpcklpd(int d, int s) { rr(0x66, 0x14, d, s); }
    void unpckhpd(int d, int s) { rr(0x66, 0x15, d, s); }
    void addsubpd(int d, int s) { rr(0x66, 0xd0, d, s); }
    void haddpd(int d, int s) { rr(0x66, 0x7c, d, s); }
    void ucomisd(int d, int s) { rr(0x66, 0x2e, d, s); }
    void movq(int d, int s) { rr(0xf3, 0x7e, d, s); }   // the low part, the high part zero
    void shufpd(int d, int s, unsigned imm) { rr(0x66, 0xc6, d, s), byte(imm); }
    void cmpsd(int d, int s, unsigned predicate) { rr(0xf2, 0xc2, d, s), byte(predicate); }
    void cmppd(int d, int s, unsigned predicate) { rr(0x66, 0xc2, d, s), byte(predicate); }
    void movmskpd_eax(int s) { rr(0x66, 0x50, 0, s); }
    void movd_eax(int s) { rr(0x66, 0x7e, s, 0); }       // eax = the low 32 bits
    void movd_from_eax(int d) { rr(0x66, 0x6e, d, 0); }  // the low 32 bits, the rest zero
    void cvtdq2pd(int d, int s) { rr(0xf3, 0xe6, d, s); }
    void cvttpd2dq(int d, int s) { rr(0x66, 0xe6, d, s); }
    void paddd(int d, int s) { rr(0x66, 0xfe, d, s); }
    void psubd(int d, int s) { rr(0x66, 0xfa, d, s); }
    void pxor(int d, int s) { rr(0x66, 0xef, d, s); }
    void pand(int d, int s) { rr(0x66, 0xdb, d, s); }
    void pandn(int d, int s) { rr(0x66, 0xdf, d, s); }
    void pcmpgtd(int d, int s) { rr(0x66, 0x66, d, s); }
    void pcmpeqd(int d, int s) { rr(0x66, 0x76, d, s); }
    void pshufd(int d, int s, unsigned imm) { rr(0x66, 0x70, d, s), byte(imm); }
    void movss(int d, int s) { rr(0xf3, 0x10, d, s); }   // the low 32 bits of s into d
    // A 32-bit displacement to patch later: its offset.
    size_t jump(unsigned op) {
        if (op == 0xe9) byte(0xe9);
        else byte(0x0f), byte(op);
        u32(0);
        return code.size() - 4;
    }
    void patch(size_t at, size_t target) {
        const int32_t rel = (int32_t)((int64_t)target - (int64_t)(at + 4));
        std::memcpy(code.data() + at, &rel, 4);
    }
};

template <class V> struct Translator {
    static constexpr bool fixed = std::is_same_v<V, FixedComplex>;
    const Program<V>& p;
    const V* z;
    const V* base;
    Emitter e;
    std::vector<int> slots;   // the stack entries the section uses
    std::vector<int> kept;    // those read before they are written: loaded on entry, kept on exit
    int top = 0;              // the entry the caller reads the answer from
    bool framed = false;      // the code keeps a frame: some step calls a routine

    // Whether the step may run as a routine: in fixed point every product and modulus may.
    static bool calls(int code) {
        switch (code) {
        case C_COPY: case C_ADD: case C_SUB: case C_NEG: case C_REAL: case C_IMAG:
        case C_LT: case C_LE: case C_GT: case C_GE: case C_EQ: case C_NE:
        case C_JUMP_IF_FALSE: case C_JUMP: case C_STOP:
            return false;
        case C_MUL: case C_MOD: return fixed;
        default: return true;
        }
    }

    // Values from and to memory: two doubles, or two 32-bit integers.
    void lv(int reg, const void* at) {
        if constexpr (fixed) e.mov_rax(at), e.rm(0xf3, 0x7e, reg);  // movq reg, [rax]
        else e.load(reg, at);
    }
    void sv(const void* at, int reg) {
        if constexpr (fixed) e.mov_rax(at), e.rm(0x66, 0xd6, reg);  // movq [rax], reg
        else e.store(at, reg);
    }
    void constant(int reg, const void* at) { e.load(reg, at); }

    // The stack entry held in a register, else -1.
    int slot_of(const V* v) const {
        if (v >= base && v < base + SLOT_REGS) return (int)(v - base);
        return -1;
    }
    static int reg(int k) { return SLOT_REG0 + k; }

    // The register holding the operand: its own, or `scratch` loaded from memory.
    int operand(const V* v, int scratch) {
        const int k = slot_of(v);
        if (k >= 0) return reg(k);
        if (v == z) return Z_REG;
        lv(scratch, v);
        return scratch;
    }
    void put(V* d, int reg) {
        const int k = slot_of(d);
        if (k >= 0) {
            e.movapd(Translator::reg(k), reg);
            return;
        }
        if (d == z) e.movapd(Z_REG, reg);
        sv(d, reg);
    }
    void result(const Step<V>& s, int reg) {
        put(s.d, reg);
        if (s.d2 != s.d) put(s.d2, reg);
    }
    void load_slots() {
        for (int k : slots) lv(reg(k), base + k);
    }
    static bool has(const std::vector<int>& list, int k) {
        for (int u : list)
            if (u == k) return true;
        return false;
    }
    // In one pass from the first step: the entries read before any step writes them. With
    // jumps every path would need its own pass: then all of them.
    void find_kept(int first) {
        std::vector<int> written;
        bool jumps = false;
        for (size_t i = (size_t)first; i < p.steps.size(); ++i) {
            const Step<V>& s = p.steps[i];
            if (s.code == C_STOP) break;
            if (s.code == C_JUMP || s.code == C_JUMP_IF_FALSE) jumps = true;
            for (const V* r : {s.a, s.b}) {
                const int k = slot_of(r);
                if (k >= 0 && !has(written, k) && !has(kept, k)) kept.push_back(k);
            }
            for (const V* w : {(const V*)s.d, (const V*)s.d2}) {
                const int k = slot_of(w);
                if (k >= 0 && !has(written, k)) written.push_back(k);
            }
        }
        if (jumps) kept = slots;
    }
    void store_slots() {
        for (int k : slots) sv(base + k, reg(k));
    }

    // The registers hold the stack entries and z; a routine may change any of them in memory,
    // and any register: those the caller keeps are saved in the frame.
    void call_step(const Step<V>* s) {
        store_slots();
        for (int i = 0; i < KEPT_REGS; ++i) e.frame(0x11, KEPT_REG0 + i, 16 * i);
        e.byte(0x4c), e.byte(0x89), e.byte(0x5c), e.byte(0x24), e.byte(R11_AT);  // mov [rsp + R11_AT], r11
        e.mov_rdi(s);
        if constexpr (fixed) e.mov_rax((const void*)&run_fixed_step);
        else e.mov_rax((const void*)&run_float_step);
        e.byte(0xff), e.byte(0xd0);  // call rax
        for (int i = 0; i < KEPT_REGS; ++i) e.frame(0x10, KEPT_REG0 + i, 16 * i);
        e.byte(0x4c), e.byte(0x8b), e.byte(0x5c), e.byte(0x24), e.byte(R11_AT);  // mov r11, [rsp + R11_AT]
        load_slots();
        lv(Z_REG, z);
    }

    void uses(const V* v) {
        const int k = slot_of(v);
        if (k >= 0 && !has(slots, k)) slots.push_back(k);
    }

    // From `first` to the end of the program: the section, its stop, and the steps that jumps
    // of either section make after the last stop (those of the other section are never reached
    // from this one: their jumps out of the range become a trap).
    // The steps in floating point; false for those called as routines.
    bool float_step(const Step<V>& s) {
        switch (s.code) {
        case C_ADD:
        case C_SUB: {
            const int a = operand(s.a, T0), b = operand(s.b, T1);
            e.movapd(T2, a);
            if (s.code == C_ADD) e.addpd(T2, b);
            else e.subpd(T2, b);
            break;
        }
        case C_MUL: {
            // (a.x*b.x - a.y*b.y, a.y*b.x + a.x*b.y)
            const int a = operand(s.a, T0), b = s.b == s.a ? a : operand(s.b, T1);
            e.movapd(T2, b), e.unpcklpd(T2, T2), e.mulpd(T2, a);  // (a.x*b.x, a.y*b.x)
            e.movapd(T3, a), e.shufpd(T3, T3, 1);                  // (a.y, a.x)
            e.movapd(T4, b), e.unpckhpd(T4, T4), e.mulpd(T3, T4);  // (a.y*b.y, a.x*b.y)
            e.addsubpd(T2, T3);
            break;
        }
        case C_MOD: {
            const int a = operand(s.a, T0);
            e.movapd(T2, a), e.mulpd(T2, a), e.haddpd(T2, T2), e.movq(T2, T2);
            break;
        }
        case C_NEG: {
            const int a = operand(s.a, T0);
            constant(T2, sign_bits), e.xorpd(T2, a);
            break;
        }
        case C_REAL: e.movq(T2, operand(s.a, T0)); break;
        case C_IMAG: {
            const int a = operand(s.a, T0);
            e.movapd(T2, a), e.unpckhpd(T2, T2), e.movq(T2, T2);
            break;
        }
        case C_LT:
        case C_LE:
        case C_GT:
        case C_GE:
        case C_EQ:
        case C_NE: {
            // The mask of the comparison of the real parts, and-ed with (1, 0). a > b is
            // b < a, false on a NaN as the comparison in the runner.
            int a = operand(s.a, T0), b = operand(s.b, T1);
            unsigned predicate = 4;  // not equal
            if (s.code == C_LT) predicate = 1;
            if (s.code == C_LE) predicate = 2;
            if (s.code == C_GT) predicate = 1, std::swap(a, b);
            if (s.code == C_GE) predicate = 2, std::swap(a, b);
            if (s.code == C_EQ) predicate = 0;
            e.movapd(T2, a), e.cmpsd(T2, b, predicate);
            constant(T3, truth_one), e.andpd(T2, T3);
            break;
        }
        default: return false;
        }
        result(s, T2);
        return true;
    }

    // Jumps over code to come: the offset to patch, then the patch at the place reached.
    size_t skip(unsigned condition) { return e.jump(condition); }
    void land(size_t at) { e.patch(at, e.code.size()); }

    // The products a*b/2^F of the pairs of doubles in `p` and (unless -1) `q`, as pairs of
    // 32-bit values in their low halves. Where one is beyond the 32-bit range or NaN the step
    // runs as a routine instead (it sets the overflow flag and saturates), and the code goes
    // on at the places `done` collects.
    void scaled_products(int p, int q, const Step<V>& s, std::vector<size_t>& done) {
        constant(T0, fixed_constants.inverse_fudge);
        e.mulpd(p, T0);
        if (q >= 0) e.mulpd(q, T0);
        constant(T1, fixed_limit);
        constant(T0, abs_bits), e.andpd(T0, p), e.cmppd(T0, T1, 1);  // |p| < 2^31 - 1, false on NaN
        if (q >= 0) constant(T2, abs_bits), e.andpd(T2, q), e.cmppd(T2, T1, 1), e.andpd(T0, T2);
        e.movmskpd_eax(T0);
        e.byte(0x83), e.byte(0xf8), e.byte(0x03);  // cmp eax, 3
        const size_t fast = skip(0x84);            // je
        call_step(&s);
        done.push_back(skip(0xe9));
        land(fast);
        e.cvttpd2dq(p, p);
        if (q >= 0) e.cvttpd2dq(q, q);
    }

    // The steps in fixed point: two 32-bit values in the low half of a register; additions
    // wrap; products through doubles as the runner computes them.
    void fixed_step(const Step<V>& s) {
        std::vector<size_t> done;  // the routine's path rejoins after the result
        switch (s.code) {
        case C_ADD:
        case C_SUB: {
            const int a = operand(s.a, T0), b = operand(s.b, T1);
            e.movapd(T2, a);
            if (s.code == C_ADD) e.paddd(T2, b);
            else e.psubd(T2, b);
            break;
        }
        case C_NEG: {
            const int a = operand(s.a, T0);
            e.pxor(T2, T2), e.psubd(T2, a);
            break;
        }
        case C_MUL: {
            // (mul(a.x, b.x) - mul(a.y, b.y), mul(a.y, b.x) + mul(a.x, b.y))
            const int a = operand(s.a, T0), b = s.b == s.a ? a : operand(s.b, T1);
            e.cvtdq2pd(T2, a), e.cvtdq2pd(T3, b);               // (a.x, a.y), (b.x, b.y)
            e.movapd(T4, T3), e.unpcklpd(T4, T4), e.mulpd(T4, T2);  // (a.x*b.x, a.y*b.x)
            e.shufpd(T2, T2, 1), e.unpckhpd(T3, T3), e.mulpd(T3, T2);  // (a.y*b.y, a.x*b.y)
            scaled_products(T4, T3, s, done);
            e.movapd(T2, T4), e.psubd(T2, T3), e.paddd(T4, T3), e.movss(T4, T2);
            e.movapd(T2, T4);
            break;
        }
        case C_MOD: {
            // mul(a.x, a.x) + mul(a.y, a.y); below zero it overflowed: the routine says so.
            const int a = operand(s.a, T0);
            e.cvtdq2pd(T4, a), e.mulpd(T4, T4);
            scaled_products(T4, -1, s, done);
            e.pshufd(T2, T4, 0x55), e.paddd(T2, T4);
            e.movd_eax(T2);
            e.byte(0x85), e.byte(0xc0);  // test eax, eax
            const size_t fine = skip(0x89);  // jns
            call_step(&s);
            done.push_back(skip(0xe9));
            land(fine);
            e.movd_from_eax(T2);
            break;
        }
        case C_REAL:
        case C_IMAG: {
            const int a = operand(s.a, T0);
            if (s.code == C_REAL) e.movapd(T2, a);
            else e.pshufd(T2, a, 0x55);
            constant(T3, low_lane), e.pand(T2, T3);
            break;
        }
        case C_LT:
        case C_LE:
        case C_GT:
        case C_GE:
        case C_EQ:
        case C_NE: {
            // The mask of a comparison of the real parts, kept or inverted on (fudge, 0).
            int a = operand(s.a, T0), b = operand(s.b, T1);
            if (s.code == C_LT || s.code == C_GE) std::swap(a, b);  // b > a
            e.movapd(T2, a);
            if (s.code == C_EQ || s.code == C_NE) e.pcmpeqd(T2, b);
            else e.pcmpgtd(T2, b);
            constant(T3, fixed_constants.truth);
            if (s.code == C_LE || s.code == C_GE || s.code == C_NE) e.pandn(T2, T3);
            else e.pand(T2, T3);
            break;
        }
        default: call_step(&s); return;
        }
        result(s, T2);
        for (size_t at : done) land(at);
    }

    void translate(int first) {
        const int last = (int)p.steps.size() - 1;
        for (int i = first; i <= last; ++i) {
            const Step<V>& s = p.steps[(size_t)i];
            uses(s.a), uses(s.b), uses(s.d), uses(s.d2);
        }
        // Entry: z in its register, the kept stack entries from memory.
        e.byte(0x41), e.byte(0x5b);  // pop r11: the entry as a function
        // A frame only where a step may call a routine.
        for (int i = first; i <= last && !framed; ++i) framed = calls(p.steps[(size_t)i].code);
        if (framed) e.byte(0x48), e.byte(0x83), e.byte(0xec), e.byte(FRAME);  // sub rsp, FRAME
        find_kept(first);
        for (int k : kept) lv(reg(k), base + k);
        std::vector<size_t> at((size_t)(last - first + 1));
        std::vector<std::pair<size_t, int>> fixes;
        for (int i = first; i <= last; ++i) {
            at[(size_t)(i - first)] = e.code.size();
            const Step<V>& s = p.steps[(size_t)i];
            switch (s.code) {
            case C_COPY: result(s, operand(s.a, T0)); break;
            case C_JUMP_IF_FALSE: {
                // To the target when the real part is zero: equal and not unordered.
                const int a = operand(s.a, T0);
                if constexpr (fixed) {
                    e.movd_eax(a), e.byte(0x85), e.byte(0xc0);  // test eax, eax
                } else {
                    e.xorpd(T1, T1), e.ucomisd(a, T1);
                    e.byte(0x7a), e.byte(0x06);  // jp over the je
                }
                if (s.target < first)
                    for (int k = 0; k < 6; ++k) e.byte(0xcc);  // int3
                else
                    fixes.push_back({e.jump(0x84), s.target});
                break;
            }
            case C_JUMP:
                if (s.target < first) e.byte(0xcc);  // int3
                else fixes.push_back({e.jump(0xe9), s.target});
                break;
            case C_STOP:
                // The answer's real part for the caller; the kept entries for the next run.
                if (has(slots, top) && !has(kept, top)) sv(base + top, reg(top));
                for (int k : kept) sv(base + k, reg(k));
                if (has(slots, top)) e.movapd(ANSWER_REG, reg(top));
                else lv(ANSWER_REG, base + top);
                if (framed) e.byte(0x48), e.byte(0x83), e.byte(0xc4), e.byte(FRAME);  // add rsp, FRAME
                e.byte(0x41), e.byte(0xff), e.byte(0xe3);  // jmp r11
                break;
            default:
                if constexpr (fixed) fixed_step(s);
                else if (!float_step(s)) call_step(&s);
                break;
            }
        }
        for (const auto& [where, target] : fixes) e.patch(where, at[(size_t)(target - first)]);
    }
};

}  // namespace

namespace {

template <class V>
bool translate_section(const Program<V>& p, int first, const V* z, const V* stack_base, JitCode& out) {
    release_jit(out);
    if (!__builtin_cpu_supports("sse3")) return false;
    Translator<V> t{p, z, stack_base, {}, {}, {}, p.end_depth};
    t.translate(first);
    const size_t page = 4096, size = (t.e.code.size() + page - 1) / page * page;
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return false;
    std::memcpy(memory, t.e.code.data(), t.e.code.size());
    if (mprotect(memory, size, PROT_READ | PROT_EXEC) != 0) {
        munmap(memory, size);
        return false;
    }
    out.memory = memory, out.size = size;
    out.run = reinterpret_cast<JitSection>(memory);
    out.enter = static_cast<const char*>(memory) + ENTRY;
    return true;
}

}  // namespace

bool translate_float_section(const Program<Complex>& p, int first, const Complex* z, const Complex* stack_base,
                             JitCode& out) {
    return translate_section(p, first, z, stack_base, out);
}

bool translate_fixed_section(const Program<FixedComplex>& p, int first, const FixedComplex* z,
                             const FixedComplex* stack_base, JitCode& out) {
    const Machine& m = machine;
    fixed_constants.inverse_fudge[0] = fixed_constants.inverse_fudge[1] = m.inverse_fudge;
    fixed_constants.truth[0] = (int32_t)m.fudge;
    return translate_section(p, first, z, stack_base, out);
}

void release_jit(JitCode& code) {
    if (code.memory != nullptr) munmap(code.memory, code.size);
    code = {};
}

#else

bool translate_float_section(const Program<engine::Complex>&, int, const engine::Complex*, const engine::Complex*,
                             JitCode& out) {
    out = {};
    return false;
}
bool translate_fixed_section(const Program<FixedComplex>&, int, const FixedComplex*, const FixedComplex*,
                             JitCode& out) {
    out = {};
    return false;
}
void release_jit(JitCode& code) { code = {}; }

#endif

}  // namespace formula
