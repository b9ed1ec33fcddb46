# steps.txt: every step's dates and situation, and the clock of its
# operation's latest step of work: a row at each clock at which it worked.
WRITER TEXT primitiveActivity
  COLUMN begDate 0
  COLUMN endDate 0
  COLUMN situation 0
  COLUMN lastProceedOperationDate 0
  FILE steps.txt
END
