// Which phases had their phase fraction stored during an equilibrium calculation, so that the
// phases a package leaves out (it writes only those present) can be marked absent instead of
// keeping a fraction from an earlier calculation. Calculations may nest (a package may call back
// CalcEquilibrium); each scope sees the writes made during it, and its enclosing scope sees them
// too.
#pragma once
#include <bitset>
#include <utility>

#include "PhasePropSet.h"

class PhaseFractionWatch {
public:
    using Written = std::bitset<kPhaseTableCount>;

    // Notes a mixture value stored in a slot, when it is a phase fraction.
    void noteStored(const CPhasePropSet::Slot& slot) noexcept;

    class Scope {
    public:
        explicit Scope(PhaseFractionWatch& watch) noexcept
            : m_watch(watch), m_outer(std::exchange(watch.m_written, Written()))
        {
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { m_watch.m_written |= m_outer; }

        // The phases whose fraction was stored since the scope opened.
        Written written() const noexcept { return m_watch.m_written; }

    private:
        PhaseFractionWatch& m_watch;
        Written m_outer;
    };

private:
    Written m_written;
};
