/*
 * Records in the watch each phase whose fraction is stored through a resolved slot.
 */
#include "PhaseFractionWatch.h"

#include "PropertyVocabulary.h"

void PhaseFractionWatch::noteStored(const CPhasePropSet::Slot& slot) noexcept
{
    if (slot.table && slot.key.CompareNoCase(kPhaseFraction) == 0)
        m_written.set(static_cast<size_t>(*slot.table));
}
