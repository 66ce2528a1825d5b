#pragma once
// The store's tables on the server, created where missing. The schema's version is kept in a
// table of its own, so that a later version can tell what it finds and migrate it.

#include "store/pg_connection.h"

namespace store {

inline constexpr int kSchemaVersion = 1;

// Creates the tables missing and records the version, in one transaction. Benches that start
// together take turns through a lock, as two creations of one table would otherwise collide.
// Raises StoreError as PgConnection::Exec does.
void EnsureSchema(PgConnection& connection, Deadline deadline);

}  // namespace store
