-- The table of the machines' time series that model/factory-db.os fills:
-- the run number, the machine, the clock and the recorded variables (the
-- writer names its columns without quotes, so they fold to lower case).
CREATE TABLE IF NOT EXISTS factory_machine (
  id           serial PRIMARY KEY,
  sim_idn      integer NOT NULL,
  instanceName text    NOT NULL,
  T            integer NOT NULL,
  busy         integer,
  done         integer
);
