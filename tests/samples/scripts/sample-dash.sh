#!/bin/dash
echo "hello from dash"
