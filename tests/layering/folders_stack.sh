#!/usr/bin/env bash
# The source folders stack: each includes only folders below it in this order,
# so nothing on a lower floor can come to depend on what stands above it.
set -euo pipefail
cd "$1"
order=(base runtime values system files graphics ui db net media plugins app tools)
bad=0
for ((i = 0; i < ${#order[@]}; i++)); do
  top=${order[i]}
  [ -d "$top" ] || continue
  above=("${order[@]:i+1}")
  [ ${#above[@]} -eq 0 ] && continue
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]+\"($(IFS='|'; echo "${above[*]}"))/"
  while IFS= read -r hit; do
    echo "include runs up: $hit"
    bad=1
  done < <(grep -rEn --include='*.h' --include='*.cpp' --include='*.c' --include='*.def' "$pattern" "$top" || true)
done
for d in */; do
  d=${d%/}
  case " ${order[*]} tests bench fuzz examples cmake build " in *" $d "*) ;; *)
    if find "$d" -name '*.h' -o -name '*.cpp' | grep -q .; then echo "folder $d has no floor in the order"; bad=1; fi ;;
  esac
done
[ $bad -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
