# What each run records and writes, at its end, into the output directory.
# APPEND: the runs of a design add to the files, told apart by their run
# numbers (NUMBERED rows, the sim_idn column of a table).
MODE APPEND

# Every part made, with its clock, and the parts coming into and leaving the
# buffer.
STRUCTURE part CREATIONS part_creations.txt
STRUCTURE buffer ELEMENTS buffer_elements.txt

# Every event and every process step.
EVENTS all_eventClasses FILE events.txt
PROCESSES all_processClasses FILE processes.txt

# The time series of the machines, headed by the parameters of the group
# rates: each change of busy and done, with its date.
WRITER TEXT machine
  LAYOUT ISO_8601
  NUMBERED
  COLUMN busy 0
  COLUMN done 0
  PARAMS GROUP rates
  FILE machines.txt
END

# The final values of the buffer, headed by every parameter: UNRECORDED
# keeps nothing during the run, so one row a run, at its end.
WRITER TEXT buffer UNRECORDED
  VALUES FINAL
  NUMBERED
  COLUMN arrived 0
  COLUMN lost 0
  COLUMN level 0
  PARAMS ALL
  FILE buffer_final.txt
END
