#!/usr/bin/env pwsh
$words = @('one', 'two', 'three')
$words | ForEach-Object { Write-Output $_ }
