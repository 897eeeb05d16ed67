#include "rowpool_p.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TESSERA_POISON(addr, size) ASAN_POISON_MEMORY_REGION(addr, size)
#define TESSERA_UNPOISON(addr, size) ASAN_UNPOISON_MEMORY_REGION(addr, size)
#else
#define TESSERA_POISON(addr, size) ((void)(addr), (void)(size))
#define TESSERA_UNPOISON(addr, size) ((void)(addr), (void)(size))
#endif

namespace tessera::RowPool {

namespace {

// Blocks are aligned to their size, so a row finds its block's header by
// masking its own address.
constexpr std::size_t BlockSize = std::size_t(1024) * 1024;
constexpr std::size_t Alignment = alignof(std::max_align_t);

struct alignas(std::max_align_t) BlockHeader
{
    // Rows cut from the block and not yet released, plus one while the
    // block is a thread's current block.
    std::atomic<std::uint32_t> Live { 1 };
};

constexpr std::size_t FirstRow = (sizeof(BlockHeader) + Alignment - 1) / Alignment * Alignment;
static_assert(MaxSize + FirstRow <= BlockSize);

void DropReference(BlockHeader *block) noexcept
{
    if (block->Live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~BlockHeader();
        std::free(block);
    }
}

class Cutter
{
public:
    Cutter() = default;
    Cutter(const Cutter &) = delete;
    Cutter &operator=(const Cutter &) = delete;
    ~Cutter()
    {
        if (m_block)
            DropReference(m_block);
    }

    void *Cut(std::size_t size)
    {
        size = (size + Alignment - 1) / Alignment * Alignment;
        if (!m_block || m_used + size > BlockSize)
            NewBlock();
        char *row = reinterpret_cast<char *>(m_block) + m_used;
        m_used += size;
        m_block->Live.fetch_add(1, std::memory_order_relaxed);
        TESSERA_UNPOISON(row, size);
        return row;
    }

private:
    void NewBlock()
    {
        void *memory = std::aligned_alloc(BlockSize, BlockSize);
        if (!memory)
            throw std::bad_alloc();
        auto *block = new (memory) BlockHeader;
        // What is not yet cut, and every row once released, must not be
        // touched: under the address sanitizer such access is reported.
        TESSERA_POISON(static_cast<char *>(memory) + FirstRow, BlockSize - FirstRow);
        if (m_block)
            DropReference(m_block);
        m_block = block;
        m_used = FirstRow;
    }

    BlockHeader *m_block = nullptr;
    std::size_t m_used = 0;
};

} // namespace

void *Allocate(std::size_t size)
{
    if (size > MaxSize) {
        // A row class far larger than ours gets a block of its own, which
        // goes with it.
        const std::size_t total = (FirstRow + size + BlockSize - 1) / BlockSize * BlockSize;
        void *memory = std::aligned_alloc(BlockSize, total);
        if (!memory)
            throw std::bad_alloc();
        new (memory) BlockHeader;
        return static_cast<char *>(memory) + FirstRow;
    }
    thread_local Cutter cutter;
    return cutter.Cut(size);
}

void Release(void *row, std::size_t size) noexcept
{
    if (!row)
        return;
    auto *block = reinterpret_cast<BlockHeader *>(reinterpret_cast<std::uintptr_t>(row)
                                                  & ~std::uintptr_t(BlockSize - 1));
    TESSERA_POISON(row, size);
    DropReference(block);
}

} // namespace tessera::RowPool
