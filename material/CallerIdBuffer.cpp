#include "CallerIdBuffer.h"

#include "ElementStorage.h"
#include "SafeArrayData.h"

bool CallerIdBuffer::take(const VARIANT& argument) noexcept
{
    m_count = 0;
    SAFEARRAY* const array = argument.vt == (VT_ARRAY | VT_BSTR) ? argument.parray : nullptr;
    if (!array || SafeArrayGetDim(array) != 1 || !storesElementsAs(array, VT_BSTR)) return false;
    LONG lower = 0, upper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return false;
    const long long count = static_cast<long long>(upper) - lower + 1;
    if (count <= 0) return true;
    if (lower != 0 || count > kMaxListValues) return false;
    const SafeArrayData<BSTR> elements(array);
    if (FAILED(elements.result())) return false;
    int used = 0;
    for (int i = 0; i < static_cast<int>(count); ++i) {
        // A size of 0 would ask WideCharToMultiByte for the length instead of converting.
        if (used >= kTextCapacity) return false;
        char* const text = m_text + used;
        const BSTR element = elements.data()[i];
        // As the general conversion: a NULL id is "", the text ends at its first null character.
        int written = 1;
        if (element)
            written = WideCharToMultiByte(CP_ACP, 0, element, -1, text, kTextCapacity - used,
                                          nullptr, nullptr);
        else
            *text = '\0';
        if (written <= 0) return false;
        m_keys[i] = hashText(text);
        used += written;
    }
    m_count = static_cast<int>(count);
    return true;
}
