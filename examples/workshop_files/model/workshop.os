# Every event that occurs (the layer's update-situation, make, act and
# proceed events among them), and the series of the primitive activities'
# dates and situations (the layer's attribute names).
EVENTS all_eventClasses FILE events.txt

WRITER TEXT primitiveActivity
  COLUMN begDate 0
  COLUMN endDate 0
  COLUMN situation 0
  FILE jobs.txt
END
