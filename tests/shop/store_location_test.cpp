// The database= text: file paths, libpq-style URLs with a socket folder, and the
// refusals, a password above all.
#include "platform/user_settings.h"
#include "shop/shop_error.h"
#include "shop/shop_settings.h"
#include "shop/store_location.h"
#include "tests/common/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using shop::ShopErrc;
using shop::ShopError;
using shop::StoreLocation;

namespace {

TEST(StoreLocation, ServerUrlsAsLibpqReadsThem)
{
    const struct {
        const char *text, *host, *user, *database;
        int port;
    } cases[] = {
        {"postgresql://negozio@server.local:5433/giacenze", "server.local", "negozio", "giacenze", 5433},
        {"postgresql://negozio@/giacenze?host=/run/postgresql", "/run/postgresql", "negozio", "giacenze", -1},
        {"postgres:///giacenze?host=%2Fvar%2Frun%2Fpostgresql&port=5434", "/var/run/postgresql", "", "giacenze", 5434},
        {"postgresql://localhost/giacenze?user=cassa&sslmode=require", "localhost", "cassa", "giacenze", -1},
    };
    for (const auto &c : cases) {
        const StoreLocation l = StoreLocation::parse(c.text);
        EXPECT_TRUE(l.isServer()) << c.text;
        EXPECT_EQ(l.host, c.host) << c.text;
        EXPECT_EQ(l.user, c.user) << c.text;
        EXPECT_EQ(l.database, c.database) << c.text;
        EXPECT_EQ(l.port, c.port) << c.text;
        // What the messages show reads back as the same place.
        const StoreLocation again = StoreLocation::parse(l.describe());
        EXPECT_EQ(again.host, l.host) << l.describe().toStdString();
        EXPECT_EQ(again.database, l.database);
    }
    EXPECT_EQ(StoreLocation::parse("postgresql://localhost/g?sslmode=require").options, "sslmode=require");
    EXPECT_FALSE(StoreLocation::parse("/srv/negozio/shop.sqlite").isServer());
}

TEST(StoreLocation, APasswordAndWhatLibpqWouldMisreadAreRefused)
{
    for (const char *text :
         {"postgresql://negozio:segreto@server/giacenze", "postgresql://server/giacenze?password=x"}) {
        testsupport::expectThrowCode<ShopError>([&] { StoreLocation::parse(text); }, ShopErrc::Location,
                                                "a password never goes in the settings");
        try {
            StoreLocation::parse(text);
        } catch (const ShopError &e) {
            EXPECT_EQ(std::string(e.what()).find("segreto"), std::string::npos) << e.what();
        }
    }
    const struct {
        const char *text, *why;
    } refused[] = {{"postgresql://server", "names no database"},
                   {"postgresql://server/g?port=x", "is not a port number"},
                   {"postgresql://server/g?colour=red", "\"colour\" is not a connection setting"},
                   {"postgresql://server/g?application_name=a%20b", "holds a blank"}};
    for (const auto &r : refused)
        testsupport::expectThrowCode<ShopError>([&] { StoreLocation::parse(r.text); }, ShopErrc::Location, r.why);
}

TEST(ShopSettings, TheEmbeddedDefaultUntilTheFileNamesAStore)
{
    QTemporaryDir dir;
    testsupport::ScopedEnv data("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    const QString conf = dir.filePath("dazozizizavuv.conf");
    const shop::ShopSettings none = shop::ShopSettings::read(UserSettings(QStringList{conf}));
    EXPECT_FALSE(none.configured);
    EXPECT_EQ(none.database, dir.filePath("data/dazozizizavuv/shop.sqlite"));
    EXPECT_FALSE(none.branch.isEmpty());
    EXPECT_TRUE(none.stockFile.isEmpty());

    QFile file(conf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[shop]\ndatabase=postgresql://negozio@/giacenze?host=/run/postgresql\nbranch=Filiale Nord\n"
               "stock_file=~/cassa/giacenze.csv\n");
    file.close();
    const shop::ShopSettings set = shop::ShopSettings::read(UserSettings(QStringList{conf}));
    EXPECT_TRUE(set.configured);
    EXPECT_EQ(set.database, "postgresql://negozio@/giacenze?host=/run/postgresql");
    EXPECT_EQ(set.branch, "Filiale Nord");
    EXPECT_EQ(set.stockFile, QDir::homePath() + "/cassa/giacenze.csv");
}

} // namespace
