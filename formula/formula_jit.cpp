// The translation of a floating-point section of steps into x86-64 machine code (SSE2 and the
// SSE3 add-subtract): a complex value is one register (real part low, imaginary part high),
// every operation computes each part with the same IEEE operations in the same order as the
// runner's arithmetic, so the results are the same bits.
#include "formula/formula_jit.h"

#include <cstdint>
#include <cstring>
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
constexpr int FRAME = 8 + 16 * KEPT_REGS;  // the return address and this make 16-byte alignment

// (1, 0): the value of a true comparison, masked into place; the sign bits of both parts.
alignas(16) const double truth_one[2] = {1.0, 0.0};
alignas(16) const uint64_t sign_bits[2] = {0x8000000000000000ull, 0x8000000000000000ull};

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

struct Translator {
    const Program<Complex>& p;
    const Complex* z;
    const Complex* base;
    Emitter e;
    std::vector<int> slots;   // the stack entries the section uses
    std::vector<int> kept;    // those read before they are written: loaded on entry, kept on exit
    int top = 0;              // the entry the caller reads the answer from

    // The stack entry held in a register, else -1.
    int slot_of(const Complex* v) const {
        if (v >= base && v < base + SLOT_REGS) return (int)(v - base);
        return -1;
    }
    static int reg(int k) { return SLOT_REG0 + k; }

    // The register holding the operand: its own, or `scratch` loaded from memory.
    int operand(const Complex* v, int scratch) {
        const int k = slot_of(v);
        if (k >= 0) return reg(k);
        if (v == z) return Z_REG;
        e.load(scratch, v);
        return scratch;
    }
    void put(Complex* d, int reg) {
        const int k = slot_of(d);
        if (k >= 0) {
            e.movapd(Translator::reg(k), reg);
            return;
        }
        if (d == z) e.movapd(Z_REG, reg);
        e.store(d, reg);
    }
    void result(const Step<Complex>& s, int reg) {
        put(s.d, reg);
        if (s.d2 != s.d) put(s.d2, reg);
    }
    void load_slots() {
        for (int k : slots) e.load(reg(k), base + k);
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
            const Step<Complex>& s = p.steps[i];
            if (s.code == C_STOP) break;
            if (s.code == C_JUMP || s.code == C_JUMP_IF_FALSE) jumps = true;
            for (const Complex* r : {s.a, s.b}) {
                const int k = slot_of(r);
                if (k >= 0 && !has(written, k) && !has(kept, k)) kept.push_back(k);
            }
            for (const Complex* w : {(const Complex*)s.d, (const Complex*)s.d2}) {
                const int k = slot_of(w);
                if (k >= 0 && !has(written, k)) written.push_back(k);
            }
        }
        if (jumps) kept = slots;
    }
    void store_slots() {
        for (int k : slots) e.store(base + k, reg(k));
    }

    // The registers hold the stack entries and z; a routine may change any of them in memory,
    // and any register: those the caller keeps are saved in the frame.
    void call_step(const Step<Complex>* s) {
        store_slots();
        for (int i = 0; i < KEPT_REGS; ++i) e.frame(0x11, KEPT_REG0 + i, 16 * i);
        e.mov_rdi(s);
        e.mov_rax((const void*)&run_float_step);
        e.byte(0xff), e.byte(0xd0);  // call rax
        for (int i = 0; i < KEPT_REGS; ++i) e.frame(0x10, KEPT_REG0 + i, 16 * i);
        load_slots();
        e.load(Z_REG, z);
    }

    void uses(const Complex* v) {
        const int k = slot_of(v);
        if (k >= 0 && !has(slots, k)) slots.push_back(k);
    }

    // From `first` to the end of the program: the section, its stop, and the steps that jumps
    // of either section make after the last stop (those of the other section are never reached
    // from this one: their jumps out of the range become a trap).
    void translate(int first) {
        const int last = (int)p.steps.size() - 1;
        for (int i = first; i <= last; ++i) {
            const Step<Complex>& s = p.steps[(size_t)i];
            uses(s.a), uses(s.b), uses(s.d), uses(s.d2);
        }
        // Entry: z in its register, the kept stack entries from memory.
        e.byte(0x48), e.byte(0x83), e.byte(0xec), e.byte(FRAME);  // sub rsp, FRAME
        find_kept(first);
        for (int k : kept) e.load(reg(k), base + k);
        std::vector<size_t> at((size_t)(last - first + 1));
        std::vector<std::pair<size_t, int>> fixes;
        for (int i = first; i <= last; ++i) {
            at[(size_t)(i - first)] = e.code.size();
            const Step<Complex>& s = p.steps[(size_t)i];
            switch (s.code) {
            case C_COPY: result(s, operand(s.a, T0)); break;
            case C_ADD:
            case C_SUB: {
                const int a = operand(s.a, T0), b = operand(s.b, T1);
                e.movapd(T2, a);
                if (s.code == C_ADD) e.addpd(T2, b);
                else e.subpd(T2, b);
                result(s, T2);
                break;
            }
            case C_MUL: {
                // (a.x*b.x - a.y*b.y, a.y*b.x + a.x*b.y)
                const int a = operand(s.a, T0), b = s.b == s.a ? a : operand(s.b, T1);
                e.movapd(T2, b), e.unpcklpd(T2, T2), e.mulpd(T2, a);         // (a.x*b.x, a.y*b.x)
                e.movapd(T3, a), e.shufpd(T3, T3, 1);                         // (a.y, a.x)
                e.movapd(T4, b), e.unpckhpd(T4, T4), e.mulpd(T3, T4);         // (a.y*b.y, a.x*b.y)
                e.addsubpd(T2, T3);
                result(s, T2);
                break;
            }
            case C_MOD: {
                const int a = operand(s.a, T0);
                e.movapd(T2, a), e.mulpd(T2, a), e.haddpd(T2, T2), e.movq(T2, T2);
                result(s, T2);
                break;
            }
            case C_NEG: {
                const int a = operand(s.a, T0);
                e.load(T2, sign_bits), e.xorpd(T2, a);
                result(s, T2);
                break;
            }
            case C_REAL: e.movq(T2, operand(s.a, T0)), result(s, T2); break;
            case C_IMAG: {
                const int a = operand(s.a, T0);
                e.movapd(T2, a), e.unpckhpd(T2, T2), e.movq(T2, T2);
                result(s, T2);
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
                unsigned predicate = 0;
                switch (s.code) {
                case C_LT: predicate = 1; break;
                case C_LE: predicate = 2; break;
                case C_GT: predicate = 1, std::swap(a, b); break;
                case C_GE: predicate = 2, std::swap(a, b); break;
                case C_EQ: predicate = 0; break;
                default: predicate = 4; break;
                }
                e.movapd(T2, a), e.cmpsd(T2, b, predicate);
                e.load(T3, truth_one), e.andpd(T2, T3);
                result(s, T2);
                break;
            }
            case C_JUMP_IF_FALSE: {
                // To the target when the real part is zero: equal and not unordered.
                const int a = operand(s.a, T0);
                e.xorpd(T1, T1), e.ucomisd(a, T1);
                e.byte(0x7a), e.byte(0x06);  // jp over the je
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
                if (has(slots, top) && !has(kept, top)) e.store(base + top, reg(top));
                for (int k : kept) e.store(base + k, reg(k));
                if (has(slots, top)) e.movapd(ANSWER_REG, reg(top));
                else e.load(ANSWER_REG, base + top);
                e.byte(0x48), e.byte(0x83), e.byte(0xc4), e.byte(FRAME);  // add rsp, FRAME
                e.byte(0xc3);
                break;
            default: call_step(&s); break;
            }
        }
        for (const auto& [where, target] : fixes) e.patch(where, at[(size_t)(target - first)]);
    }
};

}  // namespace

bool translate_float_section(const Program<Complex>& p, int first, const Complex* z, const Complex* stack_base,
                             JitCode& out) {
    release_jit(out);
    if (!__builtin_cpu_supports("sse3")) return false;
    Translator t{p, z, stack_base, {}, {}, {}, p.end_depth};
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
    return true;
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
void release_jit(JitCode& code) { code = {}; }

#endif

}  // namespace formula
