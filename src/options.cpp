// Temporary scaffolding, replaced by the option parser.
