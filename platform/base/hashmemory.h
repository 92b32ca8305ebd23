#pragma once

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace base {

// The working memory of password checks, kept from one check to the next. A server that checks
// many passwords at once reuses the blocks of the checks before it instead of having the system
// map, fault in, zero and unmap tens of megabytes for every check, which under many checks at
// once costs more than the hash itself and serialises the threads on the process's page table.
// What comes back is cleared at once; when no check holds memory any more, the memory is given
// back to the system but for the mapping of one block. Safe from any thread.
class THashMemory {
public:
    // Memory leased to one check; empty when the system had none to give.
    class TLease {
    public:
        TLease() = default;
        TLease(TLease&& other) noexcept
            : pool_(std::exchange(other.pool_, nullptr)),
              data_(std::exchange(other.data_, nullptr)),
              size_(std::exchange(other.size_, 0)) {}
        TLease& operator=(TLease&&) = delete;
        ~TLease();
        explicit operator bool() const { return data_ != nullptr; }
        void* Data() const { return data_; }

    private:
        friend class THashMemory;
        TLease(THashMemory* pool, void* data, std::size_t size)
            : pool_(pool), data_(data), size_(size) {}
        THashMemory* pool_ = nullptr;
        void* data_ = nullptr;
        std::size_t size_ = 0;
    };

    THashMemory() = default;
    THashMemory(const THashMemory&) = delete;
    THashMemory& operator=(const THashMemory&) = delete;
    ~THashMemory();

    // `bytes` of memory, page-aligned.
    TLease Acquire(std::size_t bytes);
    // Blocks kept for the next checks and blocks leased now.
    std::size_t Idle() const;
    std::size_t Leased() const;

private:
    void Release(void* data, std::size_t size);

    mutable std::mutex lock_;
    std::vector<std::pair<void*, std::size_t>> idle_;
    std::size_t leased_ = 0;
};

// The memory of the operators' password checks.
THashMemory& PasswordHashMemory();

}  // namespace base
