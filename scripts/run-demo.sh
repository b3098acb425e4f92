#!/usr/bin/env bash
# Installs what is missing, builds, and starts the demonstration program.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
build_project
exec "$BUILD_DIR/demo/vantrel-demo" "$@"
