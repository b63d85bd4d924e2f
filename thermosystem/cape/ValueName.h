// What a value is called in error messages ("the material's fraction (Overall)"), kept as a few
// pieces of text and joined only when a message is made: a read that succeeds builds no text.
// The pieces are not copied; they must outlive the name (literals and the caller's arguments).
#pragma once
#include <array>
#include <cstddef>
#include <string>

class ValueName {
public:
    // Implicit, so that a literal serves where a name is asked for.
    ValueName(const char* text) noexcept : m_pieces{text} {}
    template <class... More>
    ValueName(const char* first, const char* second, More... more) noexcept
        : m_pieces{first, second, more...}
    {
        static_assert(sizeof...(More) + 2 <= kMaxPieces, "too many pieces for a value name");
    }

    std::string text() const
    {
        std::string joined;
        for (const char* piece : m_pieces)
            if (piece) joined += piece;
        return joined;
    }

private:
    static constexpr std::size_t kMaxPieces = 5;
    std::array<const char*, kMaxPieces> m_pieces{};
};
