#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace valdane::storage {

// Bytes a read fills right away, made without clearing them first: that would only cost time on
// every load.
class ReadBuffer
{
public:
    // Room for `size` bytes, whatever they hold until read over.
    void Reset(std::size_t size)
    {
        m_bytes = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        m_size = size;
    }
    std::uint8_t* data() { return m_bytes.get(); }
    const std::uint8_t* data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    std::span<const std::uint8_t> Bytes() const { return {m_bytes.get(), m_size}; }

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_size = 0;
};

}  // namespace valdane::storage
