/*
 * Looks batches up through a map from shape to the nodes of a list ordered by use; Find and Keep
 * move their entry to the front, so eviction takes from the back.
 */
#include "platform/sqlserver/exec/batchcache.h"

namespace sqlserver {

CachedBatch* BatchCache::Find(const std::string& shape, const std::vector<LiteralText>& literals) {
    // A client sends the same shape over and over: the last one found is tried first.
    if (last_ == entries_.end() || last_->first != shape) {
        auto it = byShape_.find(shape);
        if (it == byShape_.end()) return nullptr;
        last_ = it->second;
    }
    // Moved up even when a structural literal then differs and nullptr is returned.
    entries_.splice(entries_.begin(), entries_, last_);
    for (const auto& [slot, value] : last_->second->structural)
        if (literals[static_cast<std::size_t>(slot)].text != value) return nullptr;
    return last_->second.get();
}

CachedBatch* BatchCache::Keep(const std::string& shape, std::unique_ptr<CachedBatch> batch) {
    CachedBatch* kept = batch.get();
    auto it = byShape_.find(shape);
    if (it != byShape_.end()) {
        // Destroys the batch held before, so pointers to it end here.
        it->second->second = std::move(batch);
        entries_.splice(entries_.begin(), entries_, it->second);
        return kept;
    }
    entries_.emplace_front(shape, std::move(batch));
    // The key views the string inside the list node, so it must leave the map before the node is
    // popped.
    byShape_.emplace(entries_.front().first, entries_.begin());
    while (entries_.size() > capacity_) {
        if (last_ == std::prev(entries_.end())) last_ = entries_.end();
        byShape_.erase(entries_.back().first);
        entries_.pop_back();
    }
    return kept;
}

}  // namespace sqlserver
