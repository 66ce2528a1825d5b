#pragma once
// One batch of the outbox sent to the server in one transaction, each row inserted only where
// its key is not there yet: a batch sent twice (its commit went through but the outbox never
// heard) stores nothing twice.

#include "store/outbox_reader.h"
#include "store/pg_connection.h"

namespace store {

// Raises StoreError as PgConnection::Exec does; the transaction is then not committed, and
// the connection is to be dropped.
void SendBatch(PgConnection& connection, const Batch& batch, Deadline deadline);

}  // namespace store
