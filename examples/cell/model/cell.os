# What the shop records (docs/results.md, "The worked shop's files").
#
# operations.txt: every operation's begin and end dates, its situation,
# who works on it (resourcesUsed: its machine and its worker, noted by the
# model at each step of work), and its times: netDuration, the time it spent
# running (its suspensions left out), and duration, from its begin to its
# end; a row each time one of them changes. An operation bears the name its
# step gives it in shop.layer (here the step's own name).
WRITER TEXT operation
  COLUMN begDate 0
  COLUMN endDate 0
  COLUMN situation 0
  COLUMN resourcesUsed 0
  COLUMN netDuration 0
  COLUMN duration 0
  FILE operations.txt
END

# restarts.txt: every operation's begin date and the clock its latest run
# began at (lastRestartingDate): its begDate, or the clock it resumed at
# after a suspension (paint2 at 4, after the booth's break).
WRITER TEXT operation
  COLUMN begDate 0
  COLUMN lastRestartingDate 0
  FILE restarts.txt
END

# steps.txt: every step's (primitive activity's) dates and situation, and the
# clock of its operation's latest step of work: a row at each clock at which
# the step's operation worked, so the rows say when each step was worked on.
WRITER TEXT primitiveActivity
  COLUMN begDate 0
  COLUMN endDate 0
  COLUMN situation 0
  COLUMN lastProceedOperationDate 0
  FILE steps.txt
END

# events.txt: every event taken from the agenda, with its clock: the
# decision cycle's own (update situation, make and act the instruction
# list), the operations' steps (proceed, continuation).
EVENTS all_eventClasses FILE events.txt

# resources.txt: each machine's availability status, 0 while it is broken
# down, 1 otherwise.
WRITER TEXT singleTool
  COLUMN availabilityStatus 0
  FILE resources.txt
END

# slots.txt: each timetable slot's dates, a row at each turn it takes.
WRITER TEXT availabilityTimeSlot
  COLUMN begDate 0
  COLUMN endDate 0
  FILE slots.txt
END
