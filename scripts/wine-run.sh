#!/bin/sh
# Runs one Windows program under the test prefix: wine-run.sh PROGRAM [ARGS...]
. "$(dirname "$0")/wine-env.sh"
exec wine "$@"
