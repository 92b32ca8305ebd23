#include "platform/sqlserver/exec/batchcache.h"

namespace sqlserver {

CachedBatch* BatchCache::Find(const std::string& shape,
                              const std::vector<LiteralText>& literals) const {
    // A client sends the same shape over and over: the last one found is tried first.
    if (!last_ || last_->first != shape) {
        auto it = batches_.find(shape);
        if (it == batches_.end()) return nullptr;
        last_ = &*it;
    }
    const auto* it = last_;
    for (const auto& [slot, value] : it->second->structural)
        if (literals[static_cast<std::size_t>(slot)].text != value) return nullptr;
    return it->second.get();
}

CachedBatch* BatchCache::Keep(const std::string& shape, std::unique_ptr<CachedBatch> batch) {
    // Bounded: a client that sends ever new shapes does not grow the session without end.
    if (batches_.size() > 500) {
        batches_.clear();
        last_ = nullptr;
    }
    CachedBatch* kept = batch.get();
    batches_[shape] = std::move(batch);
    return kept;
}

}  // namespace sqlserver
