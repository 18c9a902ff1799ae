#!/usr/bin/env node
'use strict';
const words = ['one', 'two', 'three'];
console.log(words.map((w) => w.toUpperCase()).join(' '));
