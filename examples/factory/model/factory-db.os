# The outputs of factory.os and, besides, the machines' time series streamed
# into the PostgreSQL table factory_machine (made by ../schema.sql). Server,
# database and user come from the client library's defaults: PGHOST,
# PGPORT, PGDATABASE, PGUSER in the environment.
INCLUDE "factory.os"

WRITER COPY machine
  NUMBERED
  COLUMN busy 0
  COLUMN done 0
  TABLE factory_machine
END
