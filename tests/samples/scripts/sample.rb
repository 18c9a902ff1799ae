#!/usr/bin/env ruby
%w[one two three].each_with_index { |w, i| puts "#{i}: #{w}" }
