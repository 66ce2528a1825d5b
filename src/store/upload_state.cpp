#include "store/upload_state.h"

namespace store {

std::string StoreProgressText(const UploadState& state) {
    if (state.unsent == 0) return "ストア: 送信済み";
    return "ストア: 未送信 " + std::to_string(state.unsent);
}

}  // namespace store
