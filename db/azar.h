#pragma once
// The demo builder's own random generator (splitmix64). Its output depends on
// the seed only, so the same seed gives the same database on every machine and
// with every standard library.

#include <cstdint>

namespace teska::demo {

class Azar {
public:
    explicit Azar(uint64_t semilla) : estado_(semilla) {}

    uint64_t siguiente()
    {
        uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, n); 0 when n is 0.
    uint64_t menorQue(uint64_t n)
    {
        return uint64_t((static_cast<unsigned __int128>(siguiente()) * n) >> 64);
    }

    // Uniform in [a, b], both included.
    int64_t entre(int64_t a, int64_t b)
    {
        return b <= a ? a : a + int64_t(menorQue(uint64_t(b - a + 1)));
    }

    // True with probability porMil / 1000.
    bool porMil(int porMil) { return int(menorQue(1000)) < porMil; }

    // Index in [0, n) skewed toward the first elements (a few customers and
    // articles make most of the business).
    int sesgado(int n)
    {
        if (n <= 1)
            return 0;
        const uint64_t a = menorQue(1u << 20), b = menorQue(1u << 20);
        const uint64_t m = a < b ? a : b;   // density 2(1-x): more weight at the start
        return int((m * uint64_t(n)) >> 20);
    }

    // Picks an index by integer weights.
    template <typename Contenedor>
    int porPesos(const Contenedor &pesos)
    {
        int64_t total = 0;
        for (auto p : pesos)
            total += p;
        int64_t r = int64_t(menorQue(uint64_t(total)));
        int i = 0;
        for (auto p : pesos) {
            if (r < p)
                return i;
            r -= p;
            ++i;
        }
        return i - 1;
    }

private:
    uint64_t estado_;
};

} // namespace teska::demo
