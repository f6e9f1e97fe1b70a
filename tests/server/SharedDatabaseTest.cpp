// Several programs on one portal database, and what goes wrong with a shared one: concurrent writers,
// a connection killed in the middle of a save, unreachable or unfit databases, passwords, migration.
#include "BackendTest.h"
#include "TempPortal.h"

#include "server/MessageFilter.h"
#include "server/PortalAccess.h"
#include "server/PortalConfig.h"
#include "server/PortalSchema.h"
#include "server/PortalStore.h"
#include "server/PostgresDatabase.h"
#include "server/SqlDialect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace kw::server {
namespace {

using test::Backend;
using test::TempPortal;

Ref<INavEntryCollection> mainMenu(Environment &env)
{
    Ref<INavigation> nav = createObject<INavigation>(*env.factory);
    nav->NavInit(env.session, 1);
    return nav->NavEntries();
}

// id and position of every main-menu entry, in menu order.
std::vector<std::pair<std::int64_t, std::int64_t>> menuPositions(Environment &env)
{
    Ref<IQuery> query = createObject<IQuery>(*env.factory);
    query->QueryRun(0, "SELECT id, position FROM navigation WHERE parent_id IS NULL ORDER BY position, id");
    std::vector<std::pair<std::int64_t, std::int64_t>> rows;
    for (long row = 0; row < query->QueryRowCount(); ++row)
        rows.emplace_back(std::stoll(query->QueryValue(row, 0)), std::stoll(query->QueryValue(row, 1)));
    return rows;
}

class SharedDatabaseTest : public test::BackendTest {};
KW_ON_BOTH_BACKENDS(SharedDatabaseTest);

TEST_P(SharedDatabaseTest, ConcurrentWritersLoseNothingAndLeaveNoGaps)
{
    TempPortal portal{true, {}, backend()};
    constexpr int kWriters = 8;
    std::vector<std::thread> writers;
    std::vector<std::string> failures(kWriters);
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            threadMessageFilter() = {false, 20, 30000}; // wait for the others as a patient user would
            try {
                Environment env = LocalPortal::open(portal.root());
                Ref<INavEntryCollection> entries = mainMenu(env);
                // Read the menu, then write after it: the read and the writes are one transaction.
                env.session->RunAsOneTransaction([&] {
                    const int count = entries->NavItemCount();
                    std::this_thread::sleep_for(std::chrono::milliseconds(5)); // let the others try
                    Ref<INavEntry> added = entries->NavAdd("Neu " + std::to_string(w), 0);
                    added->EntrySetPosition(count + 1);
                    added->EntryCommit();
                });
            } catch (const std::exception &error) {
                failures[static_cast<std::size_t>(w)] = error.what();
            }
        });
    for (std::thread &writer : writers)
        writer.join();
    for (const std::string &failure : failures)
        EXPECT_EQ(failure, "");

    Environment env = LocalPortal::open(portal.root());
    const auto rows = menuPositions(env);
    ASSERT_EQ(rows.size(), 7u + kWriters);
    std::set<std::int64_t> ids;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].second, static_cast<std::int64_t>(i + 1)) << "entry " << rows[i].first;
        ids.insert(rows[i].first);
    }
    EXPECT_EQ(ids.size(), rows.size());
}

TEST_P(SharedDatabaseTest, AFailedSaveLeavesTheOldMenuAndTheNextOperationWorks)
{
    TempPortal portal{true, {}, backend()};
    Ref<INavEntryCollection> entries = mainMenu(portal.env());
    const auto before = menuPositions(portal.env());
    Ref<IQuery> query = createObject<IQuery>(portal.factory());
    try {
        portal.session()->RunAsOneTransaction([&] {
            entries->NavAdd("Halb", 0)->EntryCommit();
            entries->NavRemove(40);
            if (portal.backend() == Backend::Postgres) {
                // The server ends this connection, as a restart or an administrator would.
                query->QueryRun(0, "SELECT pg_backend_pid()");
                PostgresDatabase other(portal.databaseAddress());
                other.query("SELECT pg_terminate_backend(?1)", {std::stoll(query->QueryValue(0, 0))});
            } else {
                throw ServerError(ServerError::DatabaseError, "disk I/O error");
            }
            entries->NavAdd("Nie", 0)->EntryCommit();
        });
        ADD_FAILURE() << "the save went through";
    } catch (const ServerError &error) {
        EXPECT_EQ(error.code(), ServerError::DatabaseError) << error.what();
    }
    // Another program sees the old menu; this one goes on with a new connection.
    Environment other = LocalPortal::open(portal.root());
    EXPECT_EQ(menuPositions(other), before);
    EXPECT_EQ(menuPositions(portal.env()), before);
    entries->NavAdd("Danach", 0)->EntryCommit();
    EXPECT_EQ(menuPositions(other).size(), before.size() + 1);
}

TEST_P(SharedDatabaseTest, EveryDatabaseChangeMovesTheNavigationVersion)
{
    TempPortal portal{true, {}, backend()};
    Ref<INavigation> nav = createObject<INavigation>(portal.factory());
    nav->NavInit(portal.session(), 1);
    Ref<INavEntryCollection> entries = nav->NavEntries();
    std::int64_t seen = nav->NavVersion();
    const auto changed = [&] {
        const std::int64_t now = nav->NavVersion();
        const bool moved = now != seen;
        seen = now;
        return moved;
    };
    entries->NavItemCount();
    EXPECT_FALSE(changed()); // reading changes nothing

    Ref<INavEntry> added = entries->NavAdd("Neu", 0);
    EXPECT_TRUE(changed());
    added->EntrySetGroups({3});
    added->EntryCommit();
    EXPECT_TRUE(changed());

    Ref<ITranslation> translation = createObject<ITranslation>(portal.factory());
    translation->AttachSession(portal.session());
    translation->TextsSave("menutitle", added->EntryId(), {{1031, "Neu"}});
    EXPECT_TRUE(changed());
    translation->TextsSave("lc_WelcomeMsg", -1, {{1031, "Hallo"}});
    EXPECT_FALSE(changed()); // not a menu text

    Ref<IRights> rights = createObject<IRights>(portal.factory());
    rights->RightsInit(portal.session(), 1);
    rights->RightsCreate(added->EntryId(), 1, 0)->RecordCommit();
    EXPECT_TRUE(changed());
    rights->RightsRemove(added->EntryId(), 1);
    EXPECT_TRUE(changed());

    // Another program's change is seen, and a rolled back one is not.
    Environment other = LocalPortal::open(portal.root());
    mainMenu(other)->NavRemove(added->EntryId());
    EXPECT_TRUE(changed());
    EXPECT_THROW(other.session->RunAsOneTransaction([&] {
        mainMenu(other)->NavAdd("Verworfen", 0);
        throw ServerError(ServerError::Fail, "stopped");
    }),
                 ServerError);
    EXPECT_FALSE(changed());
}

TEST_P(SharedDatabaseTest, OlderSchemasAreBroughtUpToDateAndNewerOnesRefused)
{
    TempPortal portal{true, {}, backend()};
    Ref<IFileService> files = createObject<IFileService>(portal.factory());
    files->AttachSession(portal.session());
    // A portal from before schema versions: no version and no history tables.
    files->ExecuteSql("DROP TABLE publish_history_files");
    files->ExecuteSql("DROP TABLE publish_history");
    files->ExecuteSql("DELETE FROM settings WHERE key='schema_version'");
    EXPECT_EQ(describePortalDatabase(portal.root()).schemaVersion, 0);
    Environment &env = portal.reopen();
    EXPECT_EQ(describePortalDatabase(portal.root()).schemaVersion, kSchemaVersion);
    Ref<IPublishing> publishing = createObject<IPublishing>(*env.factory);
    publishing->AttachSession(env.session);
    EXPECT_TRUE(publishing->HistoryEntries().empty());

    files = createObject<IFileService>(*env.factory);
    files->AttachSession(env.session);
    files->ExecuteSql("UPDATE settings SET value='99' WHERE key='schema_version'");
    try {
        portal.reopen();
        ADD_FAILURE() << "a newer schema was opened";
    } catch (const ServerError &error) {
        EXPECT_NE(std::string(error.what()).find("Schemaversion 99"), std::string::npos) << error.what();
    }
}

TEST(SqlDialectTest, ParametersOutsideQuotesBecomeNumberedForPostgres)
{
    EXPECT_EQ(postgresStatement("SELECT '?1', \"a?2\", ?3 FROM t WHERE x=?12 AND y=CAST(?4 AS BLOB)"),
              "SELECT '?1', \"a?2\", $3 FROM t WHERE x=$12 AND y=CAST($4 AS BYTEA)");
    const std::string schema = postgresSchema("CREATE TABLE t(id INTEGER PRIMARY KEY, n INTEGER, b BLOB, "
                                              "login TEXT COLLATE NOCASE);");
    EXPECT_NE(schema.find("id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, n BIGINT, b BYTEA, "
                          "login TEXT COLLATE kw_nocase"),
              std::string::npos)
        << schema;
    EXPECT_TRUE(isReadingStatement("  select 1"));
    EXPECT_FALSE(isReadingStatement("WITH x AS (DELETE FROM t RETURNING 1) SELECT * FROM x"));
}

TEST(PostgresFaultTest, UnreachableWrongOrEmptyDatabasesAreServerErrorsWithTheServersMessage)
{
    KW_SKIP_WITHOUT_POSTGRES();
    test::TempDir dir;
    const auto openWith = [&](const std::string &address) -> std::string {
        writeConfiguredDatabase(dir.path(), address);
        try {
            LocalPortal::open(dir.path());
        } catch (const ServerError &error) {
            EXPECT_EQ(error.code(), ServerError::DatabaseError) << error.what();
            return error.what();
        }
        return "opened";
    };
    EXPECT_NE(openWith("postgresql:///portal?host=" + (dir.path() / "nowhere").string()).find("No such file"),
              std::string::npos);
    EXPECT_NE(openWith(test::testDatabaseAddress("kw_no_such_database")).find("does not exist"),
              std::string::npos);
    test::TempPostgresDatabase empty;
    EXPECT_NE(openWith(empty.address()).find("relation \"settings\" does not exist"), std::string::npos);
}

TEST(PasswordTest, AddressesWithAPasswordAreRefusedWithoutRepeatingIt)
{
    test::TempDir dir;
    for (const std::string address :
         {"postgresql://kw:Geheim42@db.example/portal", "postgresql:///portal?password=Geheim42",
          "host=db dbname=portal password=Geheim42"}) {
        try {
            createPortalStore(dir.path(), {"Portal", false, address});
            ADD_FAILURE() << "accepted";
        } catch (const ServerError &error) {
            const std::string message = error.what();
            EXPECT_EQ(message.find("Geheim42"), std::string::npos) << message;
            EXPECT_NE(message.find("~/.pgpass"), std::string::npos) << message;
            EXPECT_NE(message.find("PGPASSFILE"), std::string::npos) << message;
        }
        EXPECT_FALSE(LocalPortal::holdsPortal(dir.path())); // nothing was created
    }
    // A KwPortal.conf written by hand is refused the same way.
    test::writeFile(dir.path() / kPortalConfigFile, "database=postgresql://kw:Geheim42@db.example/portal\n");
    try {
        LocalPortal::open(dir.path());
        ADD_FAILURE() << "opened";
    } catch (const ServerError &error) {
        EXPECT_EQ(std::string(error.what()).find("Geheim42"), std::string::npos) << error.what();
    }
}

// Everything the portal's tables hold, as text, each table's rows sorted.
std::string portalContents(Environment &env)
{
    std::string out;
    Ref<IQuery> query = createObject<IQuery>(*env.factory);
    for (const std::string &table : portalTables()) {
        const std::string columns = table == "publish_history_files" ? "entry_id, path, contents" : "*";
        query->QueryRun(0, "SELECT " + columns + " FROM " + table);
        std::vector<std::string> rows;
        for (long row = 0; row < query->QueryRowCount(); ++row) {
            std::string line;
            for (int column = 0;; ++column) {
                try {
                    line += query->QueryValue(row, column) + "|";
                } catch (const ServerError &) {
                    break;
                }
            }
            rows.push_back(line);
        }
        std::sort(rows.begin(), rows.end());
        out += table + ":\n";
        for (const std::string &row : rows)
            out += row + "\n";
    }
    return out;
}

TEST(MigrationTest, CopiesEveryRowThenSwitchesTheFolderOver)
{
    KW_SKIP_WITHOUT_POSTGRES();
    TempPortal portal{true};
    // A publication whose history keeps binary contents (the old file had every byte value).
    std::string binary;
    for (int byte = 0; byte < 256; ++byte)
        binary += static_cast<char>(byte);
    Ref<IPublishing> publishing = createObject<IPublishing>(portal.factory());
    publishing->AttachSession(portal.session());
    PortalConnection connection(portal.factory(), portal.session());
    publishing->BatchBegin("Binär");
    connection.folder("_KwStyle")
        ->GetFile("global.css", ModeCreateWrite)
        ->PutBytes(Bytes(binary.begin(), binary.end()));
    const std::int64_t entry = publishing->BatchCommit();
    // The next activation keeps the binary file in the history, as the file it replaced.
    publishing->BatchBegin("Blau");
    writeTextFile(*connection.folder("_KwStyle"), "global.css", "neu");
    publishing->BatchCommit();
    const std::string before = portalContents(portal.env());

    test::TempPostgresDatabase target;
    const auto counts = migratePortalDatabase(portal.root(), target.address());
    ASSERT_EQ(counts.size(), portalTables().size());
    for (const TableCount &count : counts)
        EXPECT_EQ(count.source, count.target) << count.table;
    EXPECT_EQ(configuredDatabase(portal.root()), target.address());
    EXPECT_TRUE(std::filesystem::exists(portal.root() / LocalPortal::kDatabaseFile)); // left as it was

    Environment &moved = portal.reopen();
    EXPECT_EQ(describePortalDatabase(portal.root()).backend, DatabaseBackend::Postgres);
    EXPECT_EQ(portalContents(moved), before);
    publishing = createObject<IPublishing>(*moved.factory);
    publishing->AttachSession(moved.session);
    publishing->HistoryRollback(entry);
    EXPECT_EQ(portal.read("_KwStyle\\global.css"), binary);
    // New rows get ids after the copied ones.
    Ref<INavEntry> added = mainMenu(moved)->NavAdd("Neu", 0);
    EXPECT_GT(added->EntryId(), 43);
}

TEST(MigrationTest, ATargetWithTablesOrAFailedCopyChangesNothing)
{
    KW_SKIP_WITHOUT_POSTGRES();
    TempPortal first{true}, second{true};
    test::TempPostgresDatabase target;
    migratePortalDatabase(first.root(), target.address());
    try {
        migratePortalDatabase(second.root(), target.address());
        ADD_FAILURE() << "migrated into a database with a portal";
    } catch (const ServerError &error) {
        EXPECT_NE(std::string(error.what()).find("ist nicht leer"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(configuredDatabase(second.root()));

    // A text PostgreSQL refuses (no UTF-8) fails the copy halfway: the target is left empty.
    Ref<IFileService> files = createObject<IFileService>(second.factory());
    files->AttachSession(second.session());
    files->ExecuteSql("UPDATE texts SET text=CAST(X'C0FF' AS TEXT) WHERE text_key='lc_WelcomeMsg'");
    test::TempPostgresDatabase fresh;
    try {
        migratePortalDatabase(second.root(), fresh.address());
        ADD_FAILURE() << "migrated a text that is no UTF-8";
    } catch (const ServerError &error) {
        EXPECT_NE(std::string(error.what()).find("UTF8"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(configuredDatabase(second.root()));
    EXPECT_TRUE(PostgresDatabase(fresh.address()).tables().empty());
    EXPECT_EQ(second.reopen().session->GetLanguages(-1)->LanguageCount(), 2); // still the embedded one
}

} // namespace
} // namespace kw::server
