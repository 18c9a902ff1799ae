#!/usr/bin/env php
<?php
foreach (['one', 'two'] as $w) {
    echo $w, PHP_EOL;
}
