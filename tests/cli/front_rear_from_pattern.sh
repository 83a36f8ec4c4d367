#!/usr/bin/env bash
# F/R as `analyze` prints it against an independent read of the same table:
# the horizontal plane's rows that `pattern` prints (the E plane in free
# space, the azimuth cut at the take-off angle over ground). F/R is the
# forward level against the strongest of the rear rows beyond 90 degrees
# and straight back (which F/B measures); the H plane, whose rows just past
# 90 degrees point straight up, must not pull it down. Both commands print
# 4 decimals, so the two reads agree within 2e-4 dB.
#
#   front_rear_from_pattern.sh SORVATIK EXAMPLES
set -u
sorvatik=$1
examples=$2
design=$examples/3el-20m.yag

failed=0
check() {
  local what=$1
  shift
  local analyze pattern
  if ! analyze=$("$sorvatik" analyze "$design" --format csv "$@") ||
    ! pattern=$("$sorvatik" pattern "$design" --format csv "$@"); then
    echo "$what: a command failed"
    failed=1
    return
  fi
  # fb_db and fr_db are the fourth and fifth columns of analyze's one row
  # (after freq_mhz, gain_dbi and gain_dbd).
  local fb fr
  fb=$(echo "$analyze" | awk -F, 'NR == 2 { print $4 }')
  fr=$(echo "$analyze" | awk -F, 'NR == 2 { print $5 }')
  # Free space: angle_deg,e_db,h_db (dB relative to forward, odd rows).
  # Over ground: angle_deg,elevation_dbi,azimuth_dbi, every degree 0..180,
  # the azimuth cut's row 0 the gain at take-off.
  local rear
  rear=$(echo "$pattern" | awk -F, '
    NR == 1 { ground = ($3 == "azimuth_dbi"); next }
    ground && $1 == 0 { forward = $3 }
    ground && $1 > 90 && ($1 % 2 == 1 || $1 == 180) {
      if (!seen || $3 > best) best = $3; seen = 1
    }
    !ground && $1 > 90 { if (!seen || $2 > best) best = $2; seen = 1 }
    # Straight back is not a row in free space: F/B reads the H row at 179.
    !ground && $1 == 179 { back = $3 }
    END {
      fr = ground ? forward - best : -best
      if (!ground && -back < fr) fr = -back
      printf "%.4f\n", fr
    }')
  local expected=$rear
  echo "$what: F/B $fb dB, F/R $fr dB; from the pattern rows $expected dB"
  if ! awk -v a="$fr" -v b="$expected" -v fb="$fb" 'BEGIN {
      d = a - b; if (d < 0) d = -d
      exit !(d <= 2e-4 && a <= fb + 1e-4 && a > 15.0) }'; then
    echo "$what: F/R $fr is not the horizontal plane's rear ($expected), or above F/B $fb," \
      "or not well above the 9.2 dB an overhead row gave"
    failed=1
  fi
}

check "full-wave, free space"
check "classic, free space: a rear side lobe decides" --model classic
check "full-wave, 12 m over average ground" --height 12m
exit $failed
