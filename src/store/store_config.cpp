#include "store/store_config.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <climits>

#include "core/error.h"

namespace store {
namespace {

struct ParsedOptions {
    PQconninfoOption* options = nullptr;
    ~ParsedOptions() { PQconninfoFree(options); }
};

// Whether libpq's parse of the URL names a password, in the URI's user part or as a
// password= parameter.
bool HasPassword(const PQconninfoOption* options) {
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        if (std::string(o->keyword) == "password" && o->val && *o->val) return true;
    }
    return false;
}

}  // namespace

StoreConfig MakeStoreConfig(const std::string& url, const std::string& bench) {
    ParsedOptions parsed;
    char* error = nullptr;
    parsed.options = PQconninfoParse(url.c_str(), &error);
    if (!parsed.options) {
        // libpq's message may quote a piece of the URL, a password among it: not shown.
        PQfreemem(error);
        throw core::Error(
            "ストアの URL を読めません。postgresql://ユーザー@ホスト/データベース の形で書いて"
            "ください");
    }
    if (HasPassword(parsed.options)) {
        throw core::Error(
            "ストアの URL にパスワードは書けません。パスワードは ~/.pgpass か PGPASSFILE "
            "のファイルに書いてください");
    }
    StoreConfig config{url, bench.empty() ? HostName() : bench};
    if (config.bench.empty()) throw core::Error("ベンチの名前がありません (--bench NAME)");
    return config;
}

std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

}  // namespace store
