// Pending: events and dialogue (listed in docs/PENDING.md).
