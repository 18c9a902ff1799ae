#!/usr/bin/make -f
all:
	@echo built
