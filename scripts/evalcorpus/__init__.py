"""The families of files that scripts/make-eval-corpus makes, one module each."""
