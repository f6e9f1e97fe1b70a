// kwlayout on a portal whose database is in PostgreSQL: the same answers and files as the embedded one,
// `database info`, `database migrate`, and addresses with a password refused.
#include "BackendTest.h"
#include "KwlayoutRun.h"
#include "TempPortal.h"

#include <gtest/gtest.h>

#include <map>

namespace kw::test {
namespace {

namespace fs = std::filesystem;

Result kwlayout(const fs::path &portal, const std::string &arguments)
{
    return run(kwlayoutCommand(portal, arguments) + " 2>&1");
}

// Every file of the portal folder except the database's own, by relative path.
std::map<std::string, std::string> portalFiles(const fs::path &portal)
{
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(portal)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && !name.starts_with("KwPortal."))
            files[entry.path().lexically_relative(portal).string()] = readFile(entry.path());
    }
    return files;
}

// What the read-only commands print, and the files, as one text to compare.
std::string answers(const fs::path &portal)
{
    std::string out;
    for (const char *command : {"list --json", "show \"Aktives Layout\"", "show Baummenue --json",
                                "calendar --json", "menu list --json", "welcome", "country-settings"}) {
        const Result result = kwlayout(portal, command);
        out += std::string("$ ") + command + " (" + std::to_string(result.status) + ")\n" + result.out;
    }
    // The history without its times.
    const Result history = kwlayout(portal, "history");
    for (std::size_t start = 0; start < history.out.size();) {
        const std::size_t end = history.out.find('\n', start);
        const std::string line = history.out.substr(start, end - start);
        const std::size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        out += "history " + line.substr(0, t1) + line.substr(t2) + "\n";
        start = end == std::string::npos ? history.out.size() : end + 1;
    }
    return out;
}

TEST(DatabaseCommandsTest, TheEmbeddedDatabaseIsDescribed)
{
    TempDir dir;
    const fs::path portal = dir.path() / "portal";
    ASSERT_EQ(kwlayout(portal, "portal-init").status, 0);
    const Result info = kwlayout(portal, "database info");
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.out, "backend=sqlite\nlocation=" + (portal / "KwPortal.sqlite").string() + "\nschema=1\n");
}

TEST(DatabaseCommandsTest, TheSameDemoPortalOnBothBackendsAnswersAlikeAndPublishesTheSameFiles)
{
    KW_SKIP_WITHOUT_POSTGRES();
    TempDir dir;
    TempPostgresDatabase database;
    const fs::path embedded = dir.path() / "embedded", shared = dir.path() / "shared";
    ASSERT_EQ(kwlayout(embedded, "portal-init --demo").status, 0);
    ASSERT_EQ(kwlayout(shared, "portal-init --demo --database '" + database.address() + "'").status, 0);
    EXPECT_FALSE(fs::exists(shared / "KwPortal.sqlite"));
    EXPECT_NE(readFile(shared / "KwPortal.conf").find("\ndatabase=" + database.address() + "\n"),
              std::string::npos);
    const Result info = kwlayout(shared, "database info");
    EXPECT_EQ(info.out, "backend=postgresql\nlocation=" + database.address() + "\nschema=1\n");

    EXPECT_EQ(answers(shared), answers(embedded));
    EXPECT_EQ(portalFiles(shared), portalFiles(embedded));
    for (const fs::path &portal : {embedded, shared}) {
        ASSERT_EQ(kwlayout(portal, "activate Herbst").status, 0);
        ASSERT_EQ(kwlayout(portal, "calendar --entry 43").status, 0);
    }
    EXPECT_EQ(answers(shared), answers(embedded));
    EXPECT_EQ(portalFiles(shared), portalFiles(embedded));
}

TEST(DatabaseCommandsTest, MigrateCopiesTheEmbeddedPortalAndRefusesATargetWithTables)
{
    KW_SKIP_WITHOUT_POSTGRES();
    TempDir dir;
    TempPostgresDatabase database;
    const fs::path portal = dir.path() / "portal", other = dir.path() / "other";
    ASSERT_EQ(kwlayout(portal, "portal-init --demo").status, 0);
    ASSERT_EQ(kwlayout(portal, "activate Herbst").status, 0);
    const std::string before = answers(portal);
    const std::string embeddedFile = readFile(portal / "KwPortal.sqlite");

    const Result migrate = kwlayout(portal, "database migrate '" + database.address() + "'");
    ASSERT_EQ(migrate.status, 0) << migrate.out;
    EXPECT_NE(migrate.out.find("navigation\t7\t7\n"), std::string::npos) << migrate.out;
    EXPECT_NE(migrate.out.find("publish_history\t2\t2\n"), std::string::npos) << migrate.out;
    EXPECT_EQ(kwlayout(portal, "database info").out,
              "backend=postgresql\nlocation=" + database.address() + "\nschema=1\n");
    EXPECT_EQ(answers(portal), before);
    EXPECT_EQ(readFile(portal / "KwPortal.sqlite"), embeddedFile); // left untouched
    ASSERT_EQ(kwlayout(portal, "rollback 1 --yes").status, 0);     // the copied history works
    EXPECT_EQ(kwlayout(portal, "history").out.substr(0, 2), "3\t");

    ASSERT_EQ(kwlayout(other, "portal-init").status, 0);
    const Result refused = kwlayout(other, "database migrate '" + database.address() + "'");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("ist nicht leer"), std::string::npos) << refused.out;
    EXPECT_EQ(kwlayout(other, "database info").out.substr(0, 15), "backend=sqlite\n");
}

TEST(DatabaseCommandsTest, AddressesWithAPasswordAreRefusedAndNeverPrinted)
{
    TempDir dir;
    const fs::path portal = dir.path() / "portal";
    const Result init =
        kwlayout(portal, "portal-init --database 'postgresql://kw:Geheim42@db.example/portal'");
    EXPECT_NE(init.status, 0);
    EXPECT_NE(init.out.find("~/.pgpass"), std::string::npos) << init.out;
    EXPECT_EQ(init.out.find("Geheim42"), std::string::npos) << init.out;
    EXPECT_FALSE(fs::exists(portal / "KwPortal.conf"));

    ASSERT_EQ(kwlayout(portal, "portal-init").status, 0);
    const Result migrate = kwlayout(portal, "database migrate 'host=db.example password=Geheim42 dbname=x'");
    EXPECT_NE(migrate.status, 0);
    EXPECT_NE(migrate.out.find("PGPASSFILE"), std::string::npos) << migrate.out;
    EXPECT_EQ(migrate.out.find("Geheim42"), std::string::npos) << migrate.out;
    EXPECT_EQ(kwlayout(portal, "database info").out.substr(0, 15), "backend=sqlite\n");
}

} // namespace
} // namespace kw::test
