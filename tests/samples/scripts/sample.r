#!/usr/bin/env Rscript
x <- c(1, 2, 3)
cat(mean(x), "\n")
