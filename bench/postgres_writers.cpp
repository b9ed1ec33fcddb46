// Rows per second stored in PostgreSQL by the two database writers, and by
// psql's \copy of the same rows from a file, in one run. Needs a server:
//
//     scripts/with-postgres build/bench_postgres_writers
//
// The table has 10^5 rows: 100 instances of 1000 rows each, every row
// holding the instance name, the clock and three values (a number with two
// decimals, an int and a short text). The table is emptied before each
// iteration, outside the timing. After each method the stored rows are
// checked to be the same (a digest of the whole table), so the three figures
// measure the same work. Times are wall-clock times: most of the work is the
// server's.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/engine/Simulation.h"
#include "kernel/io/AltPostgresqlMDescOS.h"
#include "kernel/io/DescTimeSeries.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/PostgresqlMDescOS.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"

namespace {

constexpr int INSTANCES = 100;
constexpr int CLOCKS = 1000;
constexpr int ROWS = INSTANCES * CLOCKS;
const char* const TABLE = "zk_bench_rows";
const char* const COLUMNS = "instanceName, T, speed, position, state";

// The recorded table, its two writers and the same rows as a COPY file.
struct Plant {
    Plant()
    {
        Z_InstallMetaClasses();
        CreateMetaClass(10, "machine")->SetParentClassId(0);
        SetHierarchy();
        pCurrentSim = new Simulation();
        copy = new PostgresqlMDescOS(0, 0, 1);
        insert = new AltPostgresqlMDescOS(0, 0, 1);
        for (DatabaseMDescOS* w : {static_cast<DatabaseMDescOS*>(copy), static_cast<DatabaseMDescOS*>(insert)}) {
            w->RegisterEntityOS("machine");
            w->ConfigureDatabase("", "", TABLE, "");
            w->AddDescriptorOS("speed", 2);
            w->AddDescriptorOS("position", 0);
            w->AddDescriptorOS("state", 0);
        }
        EntityOutputSpec* spec = copy->GetEntityOutputSpec();
        char path[] = "/tmp/zk-bench-rows-XXXXXX";
        int fd = mkstemp(path);
        file = path;
        FILE* out = fdopen(fd, "w");
        for (int i = 0; i < INSTANCES; ++i) {
            std::string name = "machine" + std::to_string(i);
            EntityInstanceOS* r = new EntityInstanceOS(0, spec);
            r->SetEntityInstanceName(name.c_str());
            DescTimeSeries* speed = new DescTimeSeries(spec->FindDescriptorOS("speed"));
            DescTimeSeries* position = new DescTimeSeries(spec->FindDescriptorOS("position"));
            DescTimeSeries* state = new DescTimeSeries(spec->FindDescriptorOS("state"));
            for (int clock = 0; clock < CLOCKS; ++clock) {
                double v = (clock % 400) * 0.25;
                const char* s = clock % 3 == 0 ? "busy" : "idle";
                speed->AddClockDoubleValueItem(clock, v);
                position->AddClockIntValueItem(clock, i + clock);
                state->AddClockStringValueItem(clock, s);
                fprintf(out, "%s\t%d\t%.2f\t%d\t%s\n", name.c_str(), clock, v, i + clock, s);
            }
            r->AddDescTimeSeries(speed);
            r->AddDescTimeSeries(position);
            r->AddDescTimeSeries(state);
            spec->AddInstanceData(r);
        }
        fclose(out);
        connection = PQconnectdb("");
        ok = PQstatus(connection) == CONNECTION_OK;
        if (ok) {
            Run("DROP TABLE IF EXISTS " + std::string(TABLE));
            Run("CREATE TABLE " + std::string(TABLE) +
                " (instanceName text, T int, speed numeric, position int, state text)");
        }
    }
    ~Plant()
    {
        if (ok)
            Run("DROP TABLE IF EXISTS " + std::string(TABLE));
        PQfinish(connection);
        unlink(file.c_str());
        DeleteOutputSpecs();
        delete pCurrentSim;
        pCurrentSim = nullptr;
    }
    // Runs a statement; answers its first field, or "" when there is none.
    std::string Run(const std::string& sql)
    {
        PGresult* result = PQexec(connection, sql.c_str());
        std::string first;
        if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0)
            first = PQgetvalue(result, 0, 0);
        else if (PQresultStatus(result) != PGRES_COMMAND_OK)
            fprintf(stderr, "%s: %s", sql.c_str(), PQerrorMessage(connection));
        PQclear(result);
        return first;
    }
    // A digest of the stored rows, in a fixed order.
    std::string Digest()
    {
        return Run("SELECT count(*) || ' ' || md5(string_agg(concat_ws('|', " + std::string(COLUMNS) +
                   "), ',' ORDER BY instanceName, T)) FROM " + TABLE);
    }

    PostgresqlMDescOS* copy;     // owned by the output specification
    AltPostgresqlMDescOS* insert; // owned by the output specification
    std::string file;            // the rows in COPY text format
    PGconn* connection;          // the benchmark's own, to empty and check the table
    bool ok;                     // a server answered
    std::string digest;          // of the rows stored by the first method measured
};

Plant& ThePlant()
{
    static Plant plant;
    return plant;
}

// Times store() over the whole table, then checks what it stored.
template <class Store> void Measure(benchmark::State& state, Store store)
{
    Plant& plant = ThePlant();
    if (!plant.ok) {
        state.SkipWithError("no PostgreSQL server: run under scripts/with-postgres");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        plant.Run("TRUNCATE " + std::string(TABLE));
        state.ResumeTiming();
        if (!store(plant)) {
            state.SkipWithError("the rows were not stored");
            return;
        }
    }
    std::string digest = plant.Digest();
    if (plant.digest.empty())
        plant.digest = digest;
    if (digest.rfind(std::to_string(ROWS) + " ", 0) != 0 || digest != plant.digest)
        state.SkipWithError("the stored rows differ from those of the other methods");
    state.SetItemsProcessed(state.iterations() * ROWS);
}

void BM_CopyWriter(benchmark::State& state)
{
    Measure(state, [](Plant& plant) {
        plant.copy->DisplayTimeSeries();
        return true;
    });
}

void BM_InsertWriter(benchmark::State& state)
{
    Measure(state, [](Plant& plant) {
        plant.insert->DisplayTimeSeries();
        return true;
    });
}

void BM_PsqlCopyFromFile(benchmark::State& state)
{
    Measure(state, [](Plant& plant) {
        std::string command = "psql -X -q -v ON_ERROR_STOP=1 -c \"\\copy " + std::string(TABLE) + "(" + COLUMNS +
                              ") from '" + plant.file + "'\"";
        return system(command.c_str()) == 0;
    });
}

} // namespace

BENCHMARK(BM_CopyWriter)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_InsertWriter)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_PsqlCopyFromFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

BENCHMARK_MAIN();
