#!/usr/bin/env bash
# import_fuzz_seeds.sh DIR: the real ABIF files of Debian's packages, as for the ABIF reader.
exec bash "$(dirname "$0")/abif_fuzz_seeds.sh" "$@"
