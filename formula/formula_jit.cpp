// The translation of a section of steps into x86-64 machine code (SSE2 and the SSE3
// add-subtract), once as a function and once inside a loop that runs the standard loop's
// iterations itself: a complex value is one register (real part low, imaginary part high),
// every operation computes each part with the same IEEE operations in the same order as the
// runner's arithmetic, so the results are the same bits.
#include "formula/formula_jit.h"

#include "formula/machine.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <algorithm>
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
    alignas(16) double fudge[2];   // z's parts divided by it for the engine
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
    // Memory operands reach their values from a few base registers loaded with the cluster
    // of addresses they serve (each within a 32-bit displacement), so that the code carries
    // no 64-bit address per access; an address no base reaches goes through rax.
    struct Base {
        uintptr_t at;
        int reg;
    };
    std::vector<Base> bases;
    void load_bases() {
        for (const Base& b : bases) byte(b.reg >= 8 ? 0x49 : 0x48), byte(0xb8 + (b.reg & 7)), u64(b.at);  // mov reg, imm64
    }
    // prefix [REX] 0F op modrm [sib] disp: the instruction on [base + disp].
    void based(unsigned prefix, unsigned op, int reg, int base, int64_t disp) {
        if (prefix) byte(prefix);
        const unsigned rex = 0x40 | (reg >= 8 ? 4 : 0) | (base >= 8 ? 1 : 0);
        if (rex != 0x40) byte(rex);
        byte(0x0f), byte(op);
        const bool small = disp >= -128 && disp <= 127;
        const unsigned mod = disp == 0 && (base & 7) != 5 ? 0 : small ? 1 : 2;
        byte((mod << 6) | ((reg & 7) << 3) | (base & 7));
        if ((base & 7) == 4) byte(0x24);
        if (mod == 1) byte((unsigned)(disp & 0xff));
        if (mod == 2) u32((uint32_t)(int32_t)disp);
    }
    void mem(unsigned prefix, unsigned op, int reg, const void* p, int extra) {
        const uintptr_t a = (uintptr_t)p + (uintptr_t)extra;
        for (const Base& b : bases) {
            const int64_t d = (int64_t)(a - b.at);
            if (d >= INT32_MIN && d <= INT32_MAX) {
                based(prefix, op, reg, b.reg, d);
                return;
            }
        }
        mov_rax(p);
        based(prefix, op, reg, 0, extra);
    }
    // A value on 16 bytes moves in one piece, else in its two parts: one access never spans
    // two cache lines.
    void load(int reg, const void* p) {
        if (((uintptr_t)p & 15) == 0) {
            mem(0x66, 0x10, reg, p, 0);  // movupd reg, [p]
            return;
        }
        mem(0xf2, 0x10, reg, p, 0);      // movsd reg, [p]
        mem(0x66, 0x16, reg, p, 8);      // movhpd reg, [p + 8]
    }
    void store(const void* p, int reg) {
        if (((uintptr_t)p & 15) == 0) {
            mem(0x66, 0x11, reg, p, 0);  // movupd [p], reg
            return;
        }
        mem(0xf2, 0x11, reg, p, 0);      // movsd [p], reg
        mem(0x66, 0x17, reg, p, 8);      // movhpd [p + 8], reg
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
    // [rbx + disp8], the loop state's fields: movupd xmm (in 0x10, out 0x11), mov r32.
    void state(unsigned op, int reg, unsigned disp) {
        byte(0x66);
        if (reg >= 8) byte(0x44);
        byte(0x0f), byte(op), byte(0x43 | ((reg & 7) << 3)), byte(disp);
    }
    void state_load(int reg, unsigned disp) { state(0x10, reg, disp); }
    void state_store(unsigned disp, int reg) { state(0x11, reg, disp); }
    void int_move(unsigned op, int reg, unsigned disp) {
        if (reg >= 8) byte(0x44);
        byte(op), byte(0x43 | ((reg & 7) << 3)), byte(disp);
    }
    void int_load(int reg, unsigned disp) { int_move(0x8b, reg, disp); }
    void int_store(unsigned disp, int reg) { int_move(0x89, reg, disp); }
    void movapd(int d, int s) {
        if (d != s) rr(0x66, 0x28, d, s);
    }
    void addpd(int d, int s) { rr(0x66, 0x58, d, s); }
    void mulpd(int d, int s) { rr(0x66, 0x59, d, s); }
    void divpd(int d, int s) { rr(0x66, 0x5e, d, s); }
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
    bool defer_z = false;     // the loop form without routines: z reaches its variable on leaving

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
        if constexpr (fixed) e.mem(0xf3, 0x7e, reg, at, 0);  // movq reg, [at]
        else e.load(reg, at);
    }
    void sv(const void* at, int reg) {
        if constexpr (fixed) e.mem(0x66, 0xd6, reg, at, 0);  // movq [at], reg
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
        if (d == z) {
            e.movapd(Z_REG, reg);
            if (defer_z) return;
        }
        sv(d, reg);
    }
    // Which registers hold T2's value as a step ends (a bit per register), and what the
    // step now emitted found: its first copy into T2 is left out where T2 already holds the
    // value. Cleared at every jump target and wherever a routine may have run.
    unsigned t2_same = 0, t2_carried = 0;
    static unsigned bit(int reg) { return 1u << reg; }
    unsigned held(const V* d) const {
        const int k = slot_of(d);
        return k >= 0 ? bit(reg(k)) : d == z ? bit(Z_REG) : 0;
    }
    void t2_from(int r) {
        if (!(t2_carried & bit(r))) e.movapd(T2, r);
    }
    void result(const Step<V>& s, int reg) {
        put(s.d, reg);
        if (s.d2 != s.d) put(s.d2, reg);
        if (reg == T2) t2_same = held(s.d) | held(s.d2);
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
        e.load_bases();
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
            t2_from(a);
            if (s.code == C_ADD) e.addpd(T2, b);
            else e.subpd(T2, b);
            break;
        }
        case C_MUL: {
            // (a.x*b.x - a.y*b.y, a.y*b.x + a.x*b.y)
            const int a = operand(s.a, T0), b = s.b == s.a ? a : operand(s.b, T1);
            t2_from(b), e.unpcklpd(T2, T2), e.mulpd(T2, a);  // (a.x*b.x, a.y*b.x)
            e.movapd(T3, a), e.shufpd(T3, T3, 1);                  // (a.y, a.x)
            e.movapd(T4, b), e.unpckhpd(T4, T4), e.mulpd(T3, T4);  // (a.y*b.y, a.x*b.y)
            e.addsubpd(T2, T3);
            break;
        }
        case C_MOD: {
            const int a = operand(s.a, T0);
            t2_from(a), e.mulpd(T2, a), e.haddpd(T2, T2), e.movq(T2, T2);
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
            t2_from(a), e.unpckhpd(T2, T2), e.movq(T2, T2);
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
            t2_from(a), e.cmpsd(T2, b, predicate);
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
            t2_from(a);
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
            if (s.code == C_REAL) t2_from(a);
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
            t2_from(a);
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
        if (!done.empty()) t2_same = 0;  // the routine's path rejoins with T2 changed
    }

    // The section from `first`: z in its register, the kept stack entries loaded from memory
    // first. Each stop leaves the answer in its register and the kept entries in memory, then
    // returns through r11 or, in the loop form (`looped`, the frame always kept), jumps to
    // the places `stops` collects.
    void body(int first, bool looped, std::vector<size_t>& stops) {
        const int last = (int)p.steps.size() - 1;
        if (!looped)
            for (int k : kept) lv(reg(k), base + k);
        std::vector<size_t> at((size_t)(last - first + 1));
        std::vector<std::pair<size_t, int>> fixes;
        std::vector<bool> target((size_t)(last - first + 1), false);
        for (int i = first; i <= last; ++i) {
            const Step<V>& s = p.steps[(size_t)i];
            if ((s.code == C_JUMP || s.code == C_JUMP_IF_FALSE) && s.target >= first && s.target <= last)
                target[(size_t)(s.target - first)] = true;
        }
        t2_same = 0;
        for (int i = first; i <= last; ++i) {
            at[(size_t)(i - first)] = e.code.size();
            t2_carried = target[(size_t)(i - first)] ? 0 : t2_same;
            t2_same = 0;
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
                // The answer's real part for the caller; the kept entries for the next run
                // (the loop form keeps them in their registers and stores them on leaving).
                if (looped) {
                    if (has(slots, top)) e.movapd(ANSWER_REG, reg(top));
                    else lv(ANSWER_REG, base + top);
                    stops.push_back(skip(0xe9));
                    break;
                }
                stop_stores();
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
        // A stop at the very end falls through to what follows instead of jumping there.
        if (looped && !stops.empty() && stops.back() + 4 == e.code.size()) {
            e.code.resize(e.code.size() - 5);
            stops.pop_back();
        }
    }

    // The stack's top and the kept entries from their registers to memory.
    void stop_stores() {
        if (has(slots, top) && !has(kept, top)) sv(base + top, reg(top));
        for (int k : kept) sv(base + k, reg(k));
    }

    // The loop form: the standard loop's iterations between two polls without rand, the
    // orbit display or the attractor test (formula/formula_loop.cpp runs those), so that from
    // one iteration to the next the processor meets no call, return or jump through a
    // register, only the section's own branches and the loop's. Called as a function with
    // the MachineLoopState in rdi. Registers: rbx the state, ebp iter, r12d stop, r13d
    // check_mask, r14d check_from, r15d save_countdown; xmm12 the saved z, xmm13 the
    // tolerance, xmm14 the absolute-value mask, xmm15 (fixed point) the fudge; a routine's
    // call keeps xmm12-15 in the frame and the others are the callee's to keep.
    void loop_form(int first) {
        using S = MachineLoopState;
        static_assert(sizeof(S) < 128, "the fields are reached with one-byte offsets");
        auto at = [](size_t offset) { return (unsigned)offset; };
        for (unsigned r : {0x53u, 0x55u}) e.byte(r);                          // push rbx, rbp
        for (unsigned r : {0x54u, 0x55u, 0x56u, 0x57u}) e.byte(0x41), e.byte(r);  // push r12-r15
        e.byte(0x48), e.byte(0x83), e.byte(0xec), e.byte(FRAME + 8);  // sub rsp: the frame, aligned
        e.byte(0x48), e.byte(0x89), e.byte(0xfb);                     // mov rbx, rdi
        e.load_bases();
        e.state_load(0, at(offsetof(S, z)));
        e.state_load(12, at(offsetof(S, saved)));
        e.state_load(13, at(offsetof(S, tolerance)));
        constant(14, abs_bits);
        if constexpr (fixed) constant(15, fixed_constants.fudge);
        e.int_load(5, at(offsetof(S, iter)));
        e.int_load(12, at(offsetof(S, stop)));
        e.int_load(13, at(offsetof(S, check_mask)));
        e.int_load(14, at(offsetof(S, check_from)));
        e.int_load(15, at(offsetof(S, save_countdown)));
        e.byte(0xb8), e.u32(LOOP_AT_STOP);                            // mov eax, LOOP_AT_STOP
        e.byte(0x44), e.byte(0x39), e.byte(0xe5);                     // cmp ebp, r12d
        const size_t none = skip(0x8d);                               // jge: no iteration
        // An overflow ends the orbit before an iteration. Only a step run as a routine sets
        // the flag: without one it is tested here alone, else after every iteration too.
        e.byte(0x48), e.byte(0x8b), e.byte(0x43), e.byte(at(offsetof(S, overflow)));  // mov rax, [rbx + overflow]
        e.byte(0x80), e.byte(0x38), e.byte(0x00);                     // cmp byte [rax], 0
        const size_t ended_early = skip(0x85);                        // jne
        // The whole field, so that the caller's read of it is served from this store.
        e.byte(0xc7), e.byte(0x43), e.byte(at(offsetof(S, stepped))), e.u32(1);  // mov dword [rbx + stepped], 1
        std::vector<size_t> ended;
        for (int k : kept) lv(reg(k), base + k);
        // The loop's head on a line of its own, jumped to over the padding.
        const size_t to_head = skip(0xe9);
        while (e.code.size() % 64 != 0) e.byte(0xcc);
        const size_t head = e.code.size();
        land(to_head);
        std::vector<size_t> stops;
        defer_z = !framed;
        body(first, true, stops);
        defer_z = false;
        for (size_t s : stops) land(s);
        // Ended when the answer's real part is zero or a step overflowed.
        if constexpr (fixed) {
            e.movd_eax(ANSWER_REG), e.byte(0x85), e.byte(0xc0);  // test eax, eax
            ended.push_back(skip(0x84));                          // je
        } else {
            e.xorpd(T1, T1), e.ucomisd(ANSWER_REG, T1);
            e.byte(0x7a), e.byte(0x06);                           // jp over the je
            ended.push_back(skip(0x84));                          // je
        }
        if (framed) {
            e.byte(0x48), e.byte(0x8b), e.byte(0x43), e.byte(at(offsetof(S, overflow)));  // mov rax, [rbx + overflow]
            e.byte(0x80), e.byte(0x38), e.byte(0x00);                     // cmp byte [rax], 0
            ended.push_back(skip(0x85));                                  // jne
        }
        // Periodicity checking above check_from: on iterations of the mask z is saved (and
        // every save_countdown saves the mask doubles), on the others compared.
        e.byte(0x44), e.byte(0x39), e.byte(0xf5);                     // cmp ebp, r14d
        std::vector<size_t> next{skip(0x8e)};                        // jle
        // z as the engine sees it: in fixed point its floating-point value.
        int z_new = Z_REG;
        if constexpr (fixed) e.cvtdq2pd(T0, Z_REG), e.divpd(T0, 15), z_new = T0;
        e.byte(0x44), e.byte(0x85), e.byte(0xed);                     // test ebp, r13d
        const size_t compare = skip(0x85);                            // jne
        e.movapd(12, z_new);
        e.int_store(at(offsetof(S, saved_iter)), 5);
        e.byte(0x41), e.byte(0xff), e.byte(0xcf);                     // dec r15d
        next.push_back(skip(0x85));                                   // jne
        e.int_load(15, at(offsetof(S, period_save_step)));
        e.byte(0x47), e.byte(0x8d), e.byte(0x6c), e.byte(0x2d), e.byte(0x01);  // lea r13d, [r13 + r13 + 1]
        next.push_back(skip(0xe9));
        land(compare);
        // |saved - z| < tolerance in both parts (false on a NaN).
        e.movapd(T1, 12), e.subpd(T1, z_new), e.andpd(T1, 14), e.cmppd(T1, 13, 1);
        e.movmskpd_eax(T1);
        e.byte(0x83), e.byte(0xf8), e.byte(0x03);                     // cmp eax, 3
        const size_t caught = skip(0x84);                             // je
        for (size_t n : next) land(n);
        e.byte(0xff), e.byte(0xc5);                                   // inc ebp
        e.byte(0x44), e.byte(0x39), e.byte(0xe5);                     // cmp ebp, r12d
        e.patch(skip(0x8c), head);                                    // jl head
        e.byte(0xb8), e.u32(LOOP_AT_STOP);
        const size_t out = skip(0xe9);
        land(caught);
        e.byte(0xb8), e.u32(LOOP_CAUGHT);
        const size_t out2 = skip(0xe9);
        for (size_t n : ended) land(n);
        e.byte(0xb8), e.u32(LOOP_ENDED);
        land(out), land(out2);
        // After an iteration: what the section left in registers to memory.
        stop_stores();
        if (!framed) sv(z, Z_REG);  // z was kept from its variable
        const size_t left = skip(0xe9);
        land(ended_early);
        e.byte(0xb8), e.u32(LOOP_ENDED);
        land(none), land(left);
        e.state_store(at(offsetof(S, z)), 0);
        e.state_store(at(offsetof(S, saved)), 12);
        e.int_store(at(offsetof(S, iter)), 5);
        e.int_store(at(offsetof(S, check_mask)), 13);
        e.int_store(at(offsetof(S, save_countdown)), 15);
        e.byte(0x48), e.byte(0x83), e.byte(0xc4), e.byte(FRAME + 8);  // add rsp
        for (unsigned r : {0x5fu, 0x5eu, 0x5du, 0x5cu}) e.byte(0x41), e.byte(r);  // pop r15-r12
        for (unsigned r : {0x5du, 0x5bu}) e.byte(r);                          // pop rbp, rbx
        e.byte(0xc3);                                                 // ret
    }

    // The base registers (rsi, r8, r9, r10: neither the loop form nor its caller keeps
    // anything there) for the addresses the section reads and writes: sorted, each base the
    // lowest address of a cluster spanning less than 2 GB.
    void choose_bases(int first) {
        std::vector<uintptr_t> addresses;
        auto add = [&](const void* a) {
            if (a != nullptr) addresses.push_back((uintptr_t)a);
        };
        for (size_t i = (size_t)first; i < p.steps.size(); ++i) {
            const Step<V>& s = p.steps[i];
            add(s.a), add(s.b), add(s.d), add(s.d2);
        }
        add(z), add(base), add(base + SLOT_REGS + 1);
        for (const void* c : {(const void*)truth_one, (const void*)sign_bits, (const void*)abs_bits,
                              (const void*)fixed_limit, (const void*)low_lane, (const void*)&fixed_constants})
            add(c);
        std::sort(addresses.begin(), addresses.end());
        const int regs[] = {6, 8, 9, 10};
        size_t used = 0;
        for (uintptr_t a : addresses) {
            if (!e.bases.empty() && a - e.bases.back().at < (uintptr_t)INT32_MAX - 64) continue;
            if (used == sizeof regs / sizeof regs[0]) break;
            e.bases.push_back({a, regs[used++]});
        }
    }

    // The function form at offset 0 (ENTRY with the return address in r11), then the loop
    // form on a line of its own; the offset of the loop form.
    size_t translate(int first) {
        const int last = (int)p.steps.size() - 1;
        for (int i = first; i <= last; ++i) {
            const Step<V>& s = p.steps[(size_t)i];
            uses(s.a), uses(s.b), uses(s.d), uses(s.d2);
        }
        choose_bases(first);
        e.byte(0x41), e.byte(0x5b);  // pop r11: the entry as a function
        e.load_bases();
        // A frame only where a step may call a routine.
        for (int i = first; i <= last && !framed; ++i) framed = calls(p.steps[(size_t)i].code);
        if (framed) e.byte(0x48), e.byte(0x83), e.byte(0xec), e.byte(FRAME);  // sub rsp, FRAME
        find_kept(first);
        std::vector<size_t> none;
        body(first, false, none);
        while (e.code.size() % 64 != 0) e.byte(0xcc);
        const size_t loop = e.code.size();
        loop_form(first);
        return loop;
    }
};

}  // namespace

namespace {

template <class V>
bool translate_section(const Program<V>& p, int first, const V* z, const V* stack_base, JitCode& out) {
    release_jit(out);
    if (!__builtin_cpu_supports("sse3")) return false;
    Translator<V> t{p, z, stack_base, {}, {}, {}, p.end_depth};
    const size_t loop = t.translate(first);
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
    out.loop = reinterpret_cast<int (*)(MachineLoopState*)>(static_cast<char*>(memory) + loop);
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
    fixed_constants.fudge[0] = fixed_constants.fudge[1] = m.fudge;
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
