# What the hardening shop records (docs/results.md, "The worked shop's
# files", for the layout).
#
# operations.txt: every operation's begin and end dates, its situation, its
# duration and who works on it (resourcesUsed: its machine and, for turning,
# the turner, noted by the model at each step of work), a row each time one
# of them changes.
WRITER TEXT operation
  COLUMN begDate 0
  COLUMN endDate 0
  COLUMN situation 0
  COLUMN resourcesUsed 0
  COLUMN duration 0
  FILE operations.txt
END

# steps.txt: every step's dates and situation, and the clock of its
# operation's latest step of work.
WRITER TEXT primitiveActivity
  COLUMN begDate 0
  COLUMN endDate 0
  COLUMN situation 0
  COLUMN lastProceedOperationDate 0
  FILE steps.txt
END

# events.txt: every event taken from the agenda, with its clock.
EVENTS all_eventClasses FILE events.txt
