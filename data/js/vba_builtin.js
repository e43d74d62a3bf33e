// Runs in every project after the enumerations. It is the place for VBA-compatible functions that are
// written in JavaScript; those that come with Zodar are all native.
