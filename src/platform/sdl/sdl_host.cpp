// Temporary scaffolding, replaced by the window host.
