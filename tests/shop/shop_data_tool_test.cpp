// shop-data as a shop runs it: what it prints, in Italian numbers, and its exit status
// for a good file, a bad file, a bad command line and a store it cannot use.
#include "shop/fit_report_export.h"
#include "shop/report_store.h"
#include "tests/common/test_support.h"
#include "tests/shop/shop_test_support.h"

#include <QDir>
#include <QProcess>

using namespace shoptest;

namespace {

struct ToolRun {
    int status = -1;
    QString out, err;
};

class ShopDataTool : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch.isValid()); }

    ToolRun run(const QStringList &args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No settings file: the store is the one --database names, or the scratch default.
        env.insert("XDG_CONFIG_HOME", scratch.filePath("config"));
        env.insert("XDG_DATA_HOME", scratch.filePath("data"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(scratch.path());
        p.start(testsupport::binDir() + "/tools/shop-data/shop-data", args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(scratch.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    QString store() const { return scratch.filePath("shop.sqlite"); }
    QString catalogue() const { return testsupport::appDir() + "/db/vc_korva.mdb"; }

    QTemporaryDir scratch;
};

TEST_F(ShopDataTool, ImportsAndSaysWhatItDidInItalianNumbers)
{
    // KP064 is a battery of the demo catalogue; the C codes are not.
    QByteArray csv = tillExport(1203);
    csv += "kp064;3;\"89,00\"\n";
    const ToolRun r = run({"--database", store(), "import-stock", write("giacenze.csv", csv), "--branch", "Centro",
                           "--catalogue", catalogue()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "1.204 righe, 1.203 codici non in catalogo\n");
    EXPECT_TRUE(r.err.contains("attenzione: 1.203 codici non in catalogo")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("C00001, C00002, C00003, C00004, C00005, ...")) << r.err.toStdString();

    const ToolRun listed = run({"--database", store(), "stock", "KP064", "nessuno"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_TRUE(listed.out.contains("Centro: giacenze del ")) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains("1.204 righe da " + scratch.filePath("giacenze.csv")));
    EXPECT_TRUE(listed.out.endsWith("filiale|codice|disponibili|prezzo|scaffali\nCentro|KP064|3|89,00 €|\n"
                                    "Centro|NESSUNO|0||\n"))
        << listed.out.toStdString();
}

TEST_F(ShopDataTool, FindsTheProgramsCatalogueByItself)
{
    const ToolRun r =
        run({"--database", store(), "import-stock", write("g.csv", "codice;qta\nKP064;1\n"), "--branch", "X"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "1 riga, 0 codici non in catalogo\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(ShopDataTool, ABadFileExitsOneAndChangesNothing)
{
    ASSERT_EQ(
        run({"--database", store(), "import-stock", write("a.csv", tillExport(5)), "--catalogue", catalogue()}).status,
        0);
    const QString before = run({"--database", store(), "stock"}).out;
    const ToolRun bad = run({"--database", store(), "import-stock", write("b.csv", "codice;qta\nA;1\nB;molti\n"),
                             "--catalogue", catalogue()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err,
              "shop-data: " + scratch.filePath("b.csv") + ":3: the quantity \"molti\" is not a whole number\n");
    EXPECT_EQ(bad.out, "");
    const ToolRun junk = run({"--database", store(), "import-stock",
                              testsupport::binDir() + "/tools/shop-data/shop-data", "--catalogue", catalogue()});
    EXPECT_EQ(junk.status, 1);
    EXPECT_TRUE(junk.err.contains("this is not a CSV text file")) << junk.err.toStdString();
    EXPECT_EQ(run({"--database", store(), "stock"}).out, before);
}

TEST_F(ShopDataTool, UsageAndStoreErrorsExitTwo)
{
    const QString csv = write("a.csv", "codice;qta\nA;1\n");
    const struct {
        QStringList args;
        const char *said;
    } cases[] = {
        {{}, "a command is needed"},
        {{"sell"}, "unknown command sell"},
        {{"import-stock"}, "import-stock takes one file"},
        {{"import-stock", csv, "--colour", "red"}, "unknown option --colour"},
        {{"import-stock", csv, "--columns", "cod=Codice"}, "--columns: \"cod=Codice\" is not FIELD=HEADER"},
        {{"stock", "--branch", "Nord"}, "--branch goes with import-stock only"},
        {{"import-stock", csv, "--catalogue", scratch.filePath("none.mdb")}, "none.mdb"},
        {{"--database", "postgresql://cassa:segreto@server/g", "stock"}, "a password never goes in the settings"},
        {{"--database", csv, "stock"}, "cannot be opened"},
        {{"--database", store(), "copy-to", scratch.filePath("other.sqlite")}, "copy-to goes to a PostgreSQL store"},
    };
    for (const auto &c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.said)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("segreto"));
    }
    const ToolRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("usage: shop-data"));
}

TEST_F(ShopDataTool, CopiesAnEmbeddedStoreIntoAnEmptyServerStoreOnly)
{
    SHOP_PG_SERVER(server);
    ASSERT_EQ(run({"--database", store(), "import-stock", write("a.csv", tillExport(40)), "--branch", "Centro",
                   "--catalogue", catalogue()})
                  .status,
              0);
    const QString url = server->newDatabase();
    const ToolRun copied = run({"--database", store(), "copy-to", url});
    EXPECT_EQ(copied.status, 0) << copied.err.toStdString();
    EXPECT_TRUE(copied.out.startsWith("40 righe di giacenza di 1 filiale copiate in postgresql://"))
        << copied.out.toStdString();
    // The server's listing is the embedded one.
    EXPECT_EQ(run({"--database", url, "stock"}).out, run({"--database", store(), "stock"}).out);
    const ToolRun again = run({"--database", store(), "copy-to", url});
    EXPECT_EQ(again.status, 2);
    EXPECT_TRUE(again.err.contains("already holds data")) << again.err.toStdString();
}

} // namespace

namespace {

// Two reports of a shop, the older closed, for the export's choices.
void fileTwoReports(const QString &database)
{
    shop::ReportStore reports(database);
    shop::FitReport older;
    older.filedAt = QDateTime(QDate(2026, 11, 2), QTime(9, 0), Qt::UTC);
    older.reason = shop::ReportReason::Photo;
    older.comment = "foto di un'altra, \"vecchia\"";
    older.priceList = "KORVA";
    older.code = "KS060";
    const qint64 id = reports.file(older).id;
    reports.close(id, "foto giusta", QDateTime(QDate(2026, 11, 3), QTime(9, 0), Qt::UTC));
    shop::FitReport newer = older;
    newer.filedAt = QDateTime(QDate(2026, 12, 3), QTime(9, 0), Qt::UTC);
    newer.reason = shop::ReportReason::Note;
    newer.comment = "nota <b>sbagliata</b>";
    reports.file(newer);
}

TEST_F(ShopDataTool, ExportReportsChoosesFormatsAndWritesTheFileWhole)
{
    fileTwoReports(store());
    const ToolRun csv = run({"--database", store(), "export-reports"});
    EXPECT_EQ(csv.status, 0) << csv.err.toStdString();
    const QStringList lines = csv.out.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("id,status,filed_at,branch,operator,reason,")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("2,aperta,2026-12-03T09:00:00.000Z,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(",\"foto di un'altra, \"\"vecchia\"\"\",")) << lines[2].toStdString();

    const QString file = scratch.filePath("aperte.json");
    const ToolRun json = run({"--database", store(), "export-reports", "--open", "--since", "2026-12-01", "--format",
                              "json", "--output", file});
    EXPECT_EQ(json.status, 0) << json.err.toStdString();
    EXPECT_EQ(json.out, "1 segnalazione esportata in " + file + "\n");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::vector<shop::FitReport> back = shop::ReadExportJson(f.readAll(), file);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].comment, "nota <b>sbagliata</b>");
    EXPECT_EQ(QDir(scratch.path()).entryList({"aperte*"}), QStringList({"aperte.json"})) << "no temporary left";

    for (const QStringList &bad :
         {QStringList{"export-reports", "--since", "3/12/2026"}, QStringList{"export-reports", "--format", "xml"},
          QStringList{"export-reports", "x.csv"}, QStringList{"stock", "--open"}}) {
        const ToolRun r = run(QStringList{"--database", store()} + bad);
        EXPECT_EQ(r.status, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

} // namespace
