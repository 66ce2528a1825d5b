#pragma once
// What the uploader tells the program: whether the server is there, how many rows went to it
// since the start, and how many wait in the outbox.

#include <cstdint>
#include <string>

namespace store {

enum class StoreLink { NotYet, Connected, Lost };

struct UploadState {
    StoreLink link = StoreLink::NotYet;
    std::uint64_t sent = 0;
    std::uint64_t unsent = 0;

    bool operator==(const UploadState&) const = default;
};

// The store's part of the headless progress line: "ストア: 送信済み" when the outbox is
// empty, "ストア: 未送信 N" while N rows wait.
std::string StoreProgressText(const UploadState& state);

}  // namespace store
