#include "platform/base/hashmemory.h"

#include <sys/mman.h>

#include <cstring>

namespace base {

namespace {

void* Map(std::size_t bytes) {
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) return nullptr;
    // The blocks of a check stand for its password: they stay out of core dumps.
    madvise(data, bytes, MADV_DONTDUMP);
    return data;
}

}  // namespace

THashMemory::TLease::~TLease() {
    if (pool_) pool_->Release(data_, size_);
}

THashMemory::~THashMemory() {
    for (const auto& [data, size] : idle_) munmap(data, size);
}

THashMemory::TLease THashMemory::Acquire(std::size_t bytes) {
    {
        std::lock_guard guard(lock_);
        for (auto it = idle_.begin(); it != idle_.end(); ++it)
            if (it->second == bytes) {
                void* data = it->first;
                idle_.erase(it);
                ++leased_;
                return TLease(this, data, bytes);
            }
        ++leased_;
    }
    void* data = Map(bytes);
    if (!data) {
        std::lock_guard guard(lock_);
        --leased_;
        return {};
    }
    return TLease(this, data, bytes);
}

void THashMemory::Release(void* data, std::size_t size) {
    explicit_bzero(data, size);
    std::vector<std::pair<void*, std::size_t>> unused;
    bool last = false;
    {
        std::lock_guard guard(lock_);
        --leased_;
        last = leased_ == 0;
        if (last)
            unused.swap(idle_);
        else
            idle_.emplace_back(data, size);
    }
    for (const auto& [block, bytes] : unused) munmap(block, bytes);
    if (!last) return;
    // The last check of a burst gives back the blocks of the others, and its own pages while
    // no other check can have its block: the mapping it keeps is faulted in again when the
    // next check comes.
    madvise(data, size, MADV_DONTNEED);
    bool surplus = false;
    {
        std::lock_guard guard(lock_);
        surplus = leased_ == 0 && !idle_.empty();
        if (!surplus) idle_.emplace_back(data, size);
    }
    if (surplus) munmap(data, size);
}

std::size_t THashMemory::Idle() const {
    std::lock_guard guard(lock_);
    return idle_.size();
}

std::size_t THashMemory::Leased() const {
    std::lock_guard guard(lock_);
    return leased_;
}

THashMemory& PasswordHashMemory() {
    // Never destroyed: a check may still end on a thread of its own while the program exits.
    static THashMemory* memory = new THashMemory;
    return *memory;
}

}  // namespace base
