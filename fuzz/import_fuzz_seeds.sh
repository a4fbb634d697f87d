#!/usr/bin/env bash
# import_fuzz_seeds.sh DIR: the real ABIF files of Debian's packages and SCF files made
# from them, as for the two readers.
set -euo pipefail
bash "$(dirname "$0")/abif_fuzz_seeds.sh" "$@"
bash "$(dirname "$0")/scf_fuzz_seeds.sh" "$@"
