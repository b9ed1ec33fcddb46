#!/usr/bin/env bash
# Writes the input files of a contended workshop of n jobs, the workshop's
# files (examples/workshop_files) grown to a queue of jobs: each job a cut
# then a weld, all in one block; every cut may use M1 or M2, every weld M3,
# every step either worker W1 or W2, one clock of work (STEP 1 SPEED 1) on
# the job; no end clock; the two exclusivity conditions on the machines and
# the workers. The run (examples/workshop_files' program):
#   contended.param contended.simu contended.os contended.str contended.dir
# Variants: "base" (as above), "weld2" (a further machine for the welds: M3
# or M4), "ownworkers" (each job's steps have a worker of their own, Wj).
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 <jobs> <directory> [base|weld2|ownworkers]" >&2
    echo "Writes the contended workshop of <jobs> jobs into <directory> (made if missing)." >&2
    exit 2
fi
n=$1
dir=$2
variant=${3:-base}
case $variant in base | weld2 | ownworkers) ;; *)
    echo "$0: unknown variant '$variant'" >&2
    exit 2
    ;;
esac
mkdir -p "$dir/results"

cat >"$dir/contended.param" <<EOF
STRING Workshop name "contended workshop, $n jobs, $variant"
EOF
cat >"$dir/contended.simu" <<EOF
UNIT    MINUTE
BEGIN   2 MRS 2026 08:00:00
OUT_DIR results
EOF
cat >"$dir/contended.os" <<EOF
EVENTS all_eventClasses FILE events.txt

WRITER TEXT primitiveActivity
  COLUMN begDate 0
  COLUMN endDate 0
  COLUMN situation 0
  FILE jobs.txt
END
EOF
echo "# No directive of the kernel: the layer's are in contended.layer." >"$dir/contended.dir"

workers="W1 W2"
if [ "$variant" = ownworkers ]; then
    workers=""
    for j in $(seq 1 "$n"); do workers="$workers W$j"; done
fi
machines="M1 M2 M3"
welders="M3"
if [ "$variant" = weld2 ]; then
    machines="M1 M2 M3 M4"
    welders="M3 M4"
fi

{
    cat <<EOF
NEW productionSystem workshop
  COMPONENT manager manager
    COMPONENT strategy strategy
      COMPONENT activitiesResourcesBlockSet blocks
      END
    END
  END
  COMPONENT operatingSystem os
    COMPONENT resourcePoolDisjunction pools
    END
  END
  COMPONENT controlledSystem cs
  END
END
EOF
    for j in $(seq 1 "$n"); do printf 'NEW job J%d\nEND\n' "$j"; done
    for m in $machines; do printf 'NEW singleTool %s\nEND\n' "$m"; done
    for w in $workers; do printf 'NEW singleWorker %s\nEND\n' "$w"; done
    echo "NEW activitiesResourcesBlock block"
    echo "  COMPONENT activityConjunction jobs"
    for j in $(seq 1 "$n"); do
        printf '    ELEMENT activityBefore job%d\n' "$j"
        printf '      ELEMENT primitiveActivity cut%d\n      END\n' "$j"
        printf '      ELEMENT primitiveActivity weld%d\n      END\n' "$j"
        echo "    END"
    done
    echo "  END"
    echo "  COMPONENT simpleResourcePool pool"
    echo "  END"
    echo "END"
} >"$dir/contended.str"

{
    echo "SIMULATED workshop"
    echo "ELEMENTS blocks block"
    echo "ELEMENTS pools pool"
    echo "ELEMENTS pool $machines $workers"
    echo "CONDITION oneOperationPerMachine SHARING singleTool"
    echo "  COUNT operation > 1"
    echo "END"
    echo "CONDITION oneOperationPerWorker SHARING singleWorker"
    echo "  COUNT operation > 1"
    echo "END"
    for j in $(seq 1 "$n"); do
        performers="W1 W2"
        [ "$variant" = ownworkers ] && performers="W$j"
        for step in cut weld; do
            resources="M1 M2"
            [ $step = weld ] && resources=$welders
            echo "OPERATION $step$j timeGranulatedOperation $step$j STEP 1 SPEED 1"
            echo "RESOURCES $step$j ANYONE 1 $resources"
            echo "PERFORMERS $step$j ANYONE 1 $performers"
            echo "OBJECTS $step$j ANYONE 1 J$j"
        done
    done
    echo "READY jobs"
    echo "EVENT updateSituationEvent"
    echo "  CLOCK 0"
    echo "END"
} >"$dir/contended.layer"
