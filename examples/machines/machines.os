# The output specifications of the machines example, as main.cpp creates
# them in code: the creations of machines, the time series of parts and
# load, every event and every process occurrence.
STRUCTURE machine CREATIONS machine_creations.txt
WRITER TEXT machine
  COLUMN parts 0
  COLUMN load 3
  FILE machines.txt
END
EVENTS all_eventClasses FILE events.txt
PROCESSES all_processClasses FILE processes.txt
